/*
 * An audio backend that plays nothing: it keeps records of clips and voices and works out from the
 * clock what would be sounding. No update call drives it; a clip that has run out is noticed by
 * Settle when a voice is next paused or queried. Clip ids start at 1, with 0 for no clip, while
 * voice numbers are plain indexes from 0.
 */
#include "backends/null/NullAudio.h"

#include <cmath>
#include <filesystem>

#include "engine/audio/AudioFileInfo.h"

namespace engine::null {

// The id is the list's size after the push, so the first clip gets 1. On failure nothing is added
// and the result is a default AudioClipData.
AudioClipData NullAudio::LoadClip(const std::string& path, std::string* error) {
  std::string why;
  auto info = ReadAudioFileInfo(path, &why);
  if (!info) {
    if (error) *error = why;
    return {};
  }
  clips_.push_back(Clip{std::filesystem::path(path).stem().string(), info->length, true});
  return AudioClipData{static_cast<AudioClipId>(clips_.size()), info->length};
}

// The entry stays in the list, marked as not live, because removing it would shift the ids after
// it. Voices that held the clip fall silent.
void NullAudio::FreeClip(AudioClipId clip) {
  if (clip == 0 || clip > clips_.size()) return;
  clips_[clip - 1].live = false;
  for (VoiceState& v : voices_)
    if (v.clip == clip) v.clip = 0;
}

// Released slots are used again, lowest first: with 0, 1 and 2 made and 1 released, the next voice
// is 1.
int NullAudio::CreateVoice() {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].allocated) {
      voices_[i] = VoiceState{};
      voices_[i].allocated = true;
      return static_cast<int>(i);
    }
  voices_.push_back(VoiceState{});
  voices_.back().allocated = true;
  return static_cast<int>(voices_.size() - 1);
}

void NullAudio::ReleaseVoice(int voice) {
  if (VoiceState* v = Find(voice)) *v = VoiceState{};
}

// Null for a number out of range or a released voice, which turns the calls built on it into
// no-ops.
NullAudio::VoiceState* NullAudio::Find(int voice) {
  if (voice < 0 || static_cast<size_t>(voice) >= voices_.size() || !voices_[voice].allocated) return nullptr;
  return &voices_[voice];
}

// A looping 4 second clip started at 10 stands at 1 when the clock reads 19: 9 seconds, less two
// rounds. A paused voice is measured to the moment of its pause.
double NullAudio::Position(const VoiceState& v) const {
  double t = (v.paused ? v.pausedAt : clock_->Now()) - v.startedAt;
  if (t < 0) t = 0;
  double length = v.clip ? clips_[v.clip - 1].length : 0;
  if (v.loop && length > 0) t = std::fmod(t, length);
  return t;
}

void NullAudio::Settle(VoiceState& v) {
  if (!v.clip || v.loop || v.paused) return;
  double length = clips_[v.clip - 1].length;
  if (clock_->Now() - v.startedAt >= length) v.clip = 0;
}

void NullAudio::Play(int voice, AudioClipId clip, float volume, bool loop) {
  VoiceState* v = Find(voice);
  if (!v) return;
  // An unknown or freed clip silences the voice rather than leaving its earlier clip running, and
  // is not added to played_.
  if (clip == 0 || clip > clips_.size() || !clips_[clip - 1].live) {
    v->clip = 0;
    return;
  }
  v->clip = clip;
  v->volume = volume;
  v->loop = loop;
  v->paused = false;
  v->startedAt = clock_->Now();
  played_.push_back(Played{voice, clips_[clip - 1].name, volume, loop, v->startedAt});
}

void NullAudio::Pause(int voice) {
  VoiceState* v = Find(voice);
  if (!v) return;
  // Settled first, so that a clip already at its end cannot be paused and later resumed.
  Settle(*v);
  if (!v->clip || v->paused) return;
  v->paused = true;
  v->pausedAt = clock_->Now();
}

void NullAudio::Resume(int voice) {
  VoiceState* v = Find(voice);
  if (!v || !v->clip || !v->paused) return;
  // Moves the start by the length of the pause: started at 10, paused at 13 and resumed at 20, it
  // becomes 17, and the position is 3 again.
  v->startedAt += clock_->Now() - v->pausedAt;
  v->paused = false;
}

void NullAudio::Stop(int voice) {
  if (VoiceState* v = Find(voice)) {
    v->clip = 0;
    v->paused = false;
  }
}

bool NullAudio::IsPlaying(int voice) {
  VoiceState* v = Find(voice);
  if (!v) return false;
  Settle(*v);
  return v->clip && !v->paused;
}

bool NullAudio::IsPaused(int voice) {
  VoiceState* v = Find(voice);
  return v && v->clip && v->paused;
}

void NullAudio::SetVolume(int voice, float volume) {
  if (VoiceState* v = Find(voice)) v->volume = volume;
}

NullAudio::VoiceView NullAudio::Voice(int voice) {
  VoiceView view;
  VoiceState* v = Find(voice);
  if (!v) return view;
  Settle(*v);
  view.exists = true;
  view.volume = v->volume;
  view.loop = v->loop;
  if (v->clip) {
    view.clip = clips_[v->clip - 1].name;
    view.playing = !v->paused;
    view.paused = v->paused;
    view.position = Position(*v);
  }
  return view;
}

int NullAudio::PlayingCount() {
  int n = 0;
  for (size_t i = 0; i < voices_.size(); ++i) n += IsPlaying(static_cast<int>(i)) ? 1 : 0;
  return n;
}

int NullAudio::PlayingCount(const std::string& clip) {
  int n = 0;
  // IsPlaying has to be asked first: it settles the voice and rules out clip 0, for which the
  // index would fall outside the list.
  for (size_t i = 0; i < voices_.size(); ++i)
    if (IsPlaying(static_cast<int>(i)) && clips_[voices_[i].clip - 1].name == clip) ++n;
  return n;
}

int NullAudio::loadedClipCount() const {
  int n = 0;
  for (const Clip& c : clips_) n += c.live ? 1 : 0;
  return n;
}

}  // namespace engine::null
