#include "backends/sdl/AudioSdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine::sdl {

namespace {

constexpr int kMaxVoices = 256;
constexpr int kGrowBy = 8;

// Set by SDL_mixer on its audio thread when a channel stops (at the clip's end or halted); the
// main thread reads and clears it. One table: SDL_mixer has one callback per process.
std::array<std::atomic<bool>, kMaxVoices> gFinished;

void OnChannelFinished(int channel) {
  if (channel >= 0 && channel < kMaxVoices) gFinished[static_cast<size_t>(channel)].store(true, std::memory_order_release);
}

class SdlAudio final : public IAudioOut {
 public:
  static SdlAudio* Open(bool headless);
  ~SdlAudio() override;

  AudioClipData LoadClip(const std::string& path, std::string* error) override;
  void FreeClip(AudioClipId clip) override;
  int CreateVoice() override;
  void ReleaseVoice(int voice) override;
  void Play(int voice, AudioClipId clip, float volume, bool loop) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) override;
  bool IsPaused(int voice) override;
  void SetVolume(int voice, float volume) override;

 private:
  enum class State { Idle, Playing, Paused };
  struct Voice {
    bool allocated = false;
    State state = State::Idle;
    AudioClipId clip = 0;
  };
  SdlAudio() = default;
  Voice* Find(int voice);
  void Settle(int voice, Voice& v);
  static int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }

  std::vector<Mix_Chunk*> chunks_;  // index = id - 1; null once freed
  std::vector<Voice> voices_;       // index = mixer channel
  double bytesPerSecond_ = 0;
  static inline bool open_ = false;
};

bool StartDevice(bool dummy, std::string* error) {
  if (dummy) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    *error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

SdlAudio* SdlAudio::Open(bool headless) {
  if (open_) {
    Log::Error("Audio: the audio output is already open");
    return nullptr;
  }
  std::string error;
  if (!StartDevice(headless, &error)) {
    if (headless) {
      Log::Error("Audio: cannot start the silent audio driver: " + error);
      return nullptr;
    }
    Log::Warning("Audio: no sound device (" + error + "); the game runs silent");
    if (!StartDevice(true, &error)) {
      Log::Error("Audio: cannot start the silent audio driver: " + error);
      return nullptr;
    }
  }
  // Decoders are loaded on demand by SDL_mixer; asking for them here only makes them ready.
  Mix_Init(MIX_INIT_OGG);
  auto* audio = new SdlAudio();
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  audio->bytesPerSecond_ = static_cast<double>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  Mix_AllocateChannels(0);
  for (auto& f : gFinished) f.store(false);
  Mix_ChannelFinished(&OnChannelFinished);
  open_ = true;
  return audio;
}

SdlAudio::~SdlAudio() {
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

AudioClipData SdlAudio::LoadClip(const std::string& path, std::string* error) {
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    if (error) *error = Mix_GetError();
    return {};
  }
  chunks_.push_back(chunk);
  double length = bytesPerSecond_ > 0 ? chunk->alen / bytesPerSecond_ : 0;
  return AudioClipData{static_cast<AudioClipId>(chunks_.size()), length};
}

void SdlAudio::FreeClip(AudioClipId clip) {
  if (clip == 0 || clip > chunks_.size() || !chunks_[clip - 1]) return;
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].clip == clip) Stop(static_cast<int>(i));
  Mix_FreeChunk(chunks_[clip - 1]);
  chunks_[clip - 1] = nullptr;
}

int SdlAudio::CreateVoice() {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].allocated) {
      voices_[i] = Voice{true};
      return static_cast<int>(i);
    }
  if (voices_.size() >= static_cast<size_t>(kMaxVoices)) return -1;
  int have = Mix_AllocateChannels(-1);
  int index = static_cast<int>(voices_.size());
  if (index >= have) Mix_AllocateChannels(std::min(kMaxVoices, have + kGrowBy));
  gFinished[static_cast<size_t>(index)].store(false);
  voices_.push_back(Voice{true});
  return index;
}

void SdlAudio::ReleaseVoice(int voice) {
  if (Voice* v = Find(voice)) {
    Stop(voice);
    *v = Voice{};
  }
}

SdlAudio::Voice* SdlAudio::Find(int voice) {
  if (voice < 0 || static_cast<size_t>(voice) >= voices_.size() || !voices_[voice].allocated) return nullptr;
  return &voices_[voice];
}

void SdlAudio::Settle(int voice, Voice& v) {
  if (v.state != State::Idle && gFinished[static_cast<size_t>(voice)].load(std::memory_order_acquire)) {
    v.state = State::Idle;
    v.clip = 0;
  }
}

void SdlAudio::Play(int voice, AudioClipId clip, float volume, bool loop) {
  Voice* v = Find(voice);
  if (!v) return;
  // Halt first: the finish report of the old sound comes during the halt, before the flag is
  // cleared for the new one, so it cannot end the new sound.
  Mix_HaltChannel(voice);
  gFinished[static_cast<size_t>(voice)].store(false, std::memory_order_release);
  v->state = State::Idle;
  v->clip = 0;
  if (clip == 0 || clip > chunks_.size() || !chunks_[clip - 1]) return;
  Mix_Volume(voice, ToMixVolume(volume));
  if (Mix_PlayChannel(voice, chunks_[clip - 1], loop ? -1 : 0) < 0) {
    Log::Error(Format("Audio: cannot play on channel {0}: {1}", voice, Mix_GetError()));
    return;
  }
  v->state = State::Playing;
  v->clip = clip;
}

void SdlAudio::Pause(int voice) {
  Voice* v = Find(voice);
  if (!v) return;
  Settle(voice, *v);
  if (v->state != State::Playing) return;
  Mix_Pause(voice);
  v->state = State::Paused;
}

void SdlAudio::Resume(int voice) {
  Voice* v = Find(voice);
  if (!v) return;
  Settle(voice, *v);
  if (v->state != State::Paused) return;
  Mix_Resume(voice);
  v->state = State::Playing;
}

void SdlAudio::Stop(int voice) {
  Voice* v = Find(voice);
  if (!v) return;
  if (v->state != State::Idle) Mix_HaltChannel(voice);
  v->state = State::Idle;
  v->clip = 0;
}

bool SdlAudio::IsPlaying(int voice) {
  Voice* v = Find(voice);
  if (!v) return false;
  Settle(voice, *v);
  return v->state == State::Playing;
}

bool SdlAudio::IsPaused(int voice) {
  Voice* v = Find(voice);
  if (!v) return false;
  Settle(voice, *v);
  return v->state == State::Paused;
}

void SdlAudio::SetVolume(int voice, float volume) {
  if (Find(voice)) Mix_Volume(voice, ToMixVolume(volume));
}

void DeleteAudio(IAudioOut* audio) { delete audio; }

}  // namespace

std::unique_ptr<IAudioOut, void (*)(IAudioOut*)> CreateSdlAudio(bool headless) {
  return std::unique_ptr<IAudioOut, void (*)(IAudioOut*)>(SdlAudio::Open(headless), &DeleteAudio);
}

}  // namespace engine::sdl
