/*
 * Plays a clip on an output voice that is created at the first Play and kept for later ones. Out
 * hands the other methods the output only while that voice belongs to the running engine, so
 * before the first Play or after an engine change they leave the output alone. The volume sent is
 * the player's own times its group's gain.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioState.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

using audio_detail::AudioState;

// voice_, serial_ and registered_ keep their defaults: with a shared voice, destroying one player
// would release the other's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      volume_(other.volume_),
      output_(other.output_) {}

AudioSource::~AudioSource() {
  if (IAudioOut* out = Out()) out->ReleaseVoice(voice_);
}

IAudioOut* AudioSource::Out() const {
  if (voice_ < 0) return nullptr;
  AudioState* s = audio_detail::FindState();
  return s && s->serial == serial_ ? s->out() : nullptr;
}

void AudioSource::SetVolume(float volume) {
  // NaN needs its own test because clamp would pass it on.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroupPtr group) {
  output_ = std::move(group);
  ApplyVolume();
}

void AudioSource::ApplyVolume() const {
  if (IAudioOut* out = Out()) out->SetVolume(voice_, volume_ * (output_ ? output_->gain() : 1.0f));
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning(Format("AudioSource on {0}: cannot play while disabled or inactive", gameObject()->name));
    return;
  }
  AudioState* s = audio_detail::State();
  if (!s || !s->out()) return;
  if (!registered_) {
    s->sources.push_back(this);
    registered_ = true;
  }
  // A voice number from an earlier engine means nothing to this output, so a new voice is made.
  if (voice_ < 0 || serial_ != s->serial) {
    voice_ = s->out()->CreateVoice();
    serial_ = s->serial;
    if (voice_ < 0) {
      Log::Error(Format("AudioSource on {0}: the audio output has no free voice", gameObject()->name));
      return;
    }
  }
  IAudioOut* out = s->out();
  AudioClipId id = clip ? clip->handle() : 0;
  // With no clip, or one that gives no handle, the earlier sound is stopped rather than left
  // running.
  if (!id) {
    out->Stop(voice_);
    return;
  }
  out->Play(voice_, id, volume_ * (output_ ? output_->gain() : 1.0f), loop);
}

void AudioSource::Pause() {
  if (IAudioOut* out = Out()) out->Pause(voice_);
}

void AudioSource::UnPause() {
  if (IAudioOut* out = Out()) out->Resume(voice_);
}

void AudioSource::Stop() {
  if (IAudioOut* out = Out()) out->Stop(voice_);
}

bool AudioSource::isPlaying() const {
  IAudioOut* out = Out();
  return out && out->IsPlaying(voice_);
}

bool AudioSource::isPaused() const {
  IAudioOut* out = Out();
  return out && out->IsPaused(voice_);
}

void AudioSource::RefreshAllVolumes() {
  AudioState* s = audio_detail::FindState();
  if (!s) return;
  // Emptied references must go before the loop below dereferences them.
  std::erase_if(s->sources, [](const Ref<AudioSource>& r) { return !r; });
  for (const Ref<AudioSource>& r : s->sources) r->ApplyVolume();
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

// The voice itself is kept, so a player enabled again within the same engine can reuse it.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (IAudioOut* out = Out()) out->ReleaseVoice(voice_);
  // With -1 here, Out returns null in the destructor and the voice is not released twice.
  voice_ = -1;
}

}  // namespace engine
