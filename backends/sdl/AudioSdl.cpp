#include "backends/sdl/AudioSdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/sdl/MusicStream.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine::sdl {

namespace {

std::atomic<bool> gLongSoundsOnCallersThread{false};

constexpr int kMaxVoices = 256;
// A gain glides to a new value over this many frames (about 6 ms), so volume changes and stops
// do not click.
constexpr float kGlideFrames = 256;
// The sum of every voice stays at or below -1 dBFS: a peak that would pass it is turned down at
// once, and the gain comes back with this time constant.
constexpr float kCeiling = 0.891f;
constexpr double kLimiterReleaseSeconds = 0.15;
// A recording waits for the game's clock at most this long (wall time), so that a game that
// stopped ticking cannot hold the audio thread, and with it SDL's audio lock, for ever. A slow
// frame stays far below it, even the start of a sanitizer build on two busy cores (over 30 s).
constexpr auto kClockPatience = std::chrono::seconds(120);

// The largest sound file kept in memory to be decoded as it plays: far above any music (a 40 s
// theme is about 130 KB compressed).
constexpr size_t kMaxStreamedBytes = size_t{16} << 20;

// One decoded sound, in the output's own sample layout (SDL_mixer converts it when loading), or
// a long Ogg Vorbis one kept compressed (`file`) and decoded by each voice that plays it. A clip
// decoded in the background is not `ready` until its worker has set `chunk` and `frames`; until
// then it sounds as silence that has not started.
struct Clip {
  Mix_Chunk* chunk = nullptr;
  SoundFile file;
  int64_t frames = 0;
  std::atomic<bool> ready{true};
  const int16_t* samples() const { return reinterpret_cast<const int16_t*>(chunk->abuf); }
};

void FreeChunkOf(Clip* clip) {
  if (clip && clip->chunk) Mix_FreeChunk(clip->chunk);
  delete clip;
}

// The mixing is done here rather than by SDL_mixer's channels: its channels add up in 16 bits
// and clip, while this sums in floating point and limits the sum, and it can follow the game's
// clock sample for sample when the output is a recording. SDL_mixer still decodes the files.
class SdlAudio final : public IAudioOut {
 public:
  static SdlAudio* Open(bool headless);
  ~SdlAudio() override;

  AudioClipData LoadClip(const std::string& path, std::string* error) override;
  AudioClipData LoadClipInBackground(const std::string& path, std::string* error) override;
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
  void AdvanceTo(double seconds) override;

 private:
  enum class State { Idle, Playing, Paused };
  // A voice as the game sees it. Where a sound stands is worked out from the output's clock,
  // the clock the mixing follows, so the game and the mix agree on when a sound ends.
  struct Voice {
    bool allocated = false;
    State state = State::Idle;
    AudioClipId clip = 0;
    bool loop = false;
    int64_t start = 0;   // output frame at which the clip's first frame sounds (playing)
    int64_t offset = 0;  // frames into the clip where a pause left it (paused)
  };
  // A voice as the mixing plays it (audio thread only).
  struct Track {
    const Clip* clip = nullptr;
    int64_t pos = 0;
    bool loop = false;
    bool sounding = false;  // false with a clip: paused
    bool stopping = false;  // gliding to silence, then it stops
    float gain = 0, target = 0;
    std::unique_ptr<MusicStream> stream;  // a streamed clip's decoder, where it stands
  };
  enum class Op { Play, Pause, Resume, Stop, Volume, Free };
  struct Command {
    int64_t at = 0;  // the output frame from which it holds
    Op op = Op::Stop;
    int voice = -1;
    Clip* clip = nullptr;
    float volume = 0;
    bool loop = false;
    MusicStream* stream = nullptr;  // a Play of a streamed clip: its decoder, owned until applied
  };

  // A file the game's side asks the mixing side of a recording to decode.
  struct Load {
    std::string path;
    bool asked = false, done = false;
    Mix_Chunk* chunk = nullptr;
    std::string error;
  };

  SdlAudio() = default;
  void DecodeInBackground();  // the decoding worker
  void WaitUntilReady(const Clip* clip);
  Mix_Chunk* Decode(const std::string& path, std::string* error);
  Voice* Find(int voice);
  // The output's clock (frames), with the mutex held.
  int64_t NowLocked() const { return recording_ ? clock_ : rendered_; }
  void Settle(Voice& v, int64_t now);
  void Push(Command c);  // with the mutex held
  void StopLocked(int voice, Voice& v, int64_t now);

  static void SDLCALL MixCallback(void* self, Uint8* stream, int len);
  void Render(int16_t* out, int frames);
  void WaitForClock(std::unique_lock<std::mutex>& lock, int64_t end);
  void Apply(const Command& c);
  void MixTracks(int from, int to);
  void MixStream(Track& t, int from, int to);  // a streamed clip's next block, decoded here
  void Limit(int16_t* out, int frames);

  int rate_ = 44100, channels_ = 2;
  bool recording_ = false;  // following the game's clock (SDL's disk writer)

  // Main thread.
  std::vector<std::unique_ptr<Clip>> clips_;  // index = id - 1; null once freed
  // The long sounds waiting for the decoding worker, and what it could not decode, under mutex_.
  std::deque<std::pair<Clip*, std::string>> toDecode_;
  std::vector<std::string> decodeErrors_;
  std::condition_variable decodeWake_, decodeDone_;
  bool stopDecoding_ = false;
  std::thread decoder_;
  std::vector<Voice> voices_;  // index = voice id
  bool reportedLate_ = false;

  // Shared, under mutex_.
  std::mutex mutex_;
  std::condition_variable clockMoved_;  // the clock moved, a decode is asked for, or frames were taken
  std::condition_variable loaded_;
  Load load_;
  std::vector<Command> pending_;  // in the order of `at`
  int64_t rendered_ = 0;          // frames handed to the device so far
  int64_t clock_ = 0;             // frames the game's clock allows (recording)
  bool closing_ = false;
  bool draining_ = false;  // the game has ended: a recording writes up to its clock without waiting
  bool late_ = false;      // a recording stopped waiting for the clock

  // Audio thread.
  std::vector<Command> due_;
  std::array<Track, kMaxVoices> tracks_{};
  std::vector<float> mix_;
  std::vector<int16_t> streamed_;  // a block of a streamed clip
  float limiterGain_ = 1.0f;
  float limiterRelease_ = 0.0f;

  static inline bool open_ = false;
};

bool StartDevice(bool dummy, std::string* error) {
  if (dummy) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  } else if (const char* d = SDL_getenv("SDL_AUDIODRIVER"); d && std::string(d) == "disk") {
    // A recording follows the game's clock; SDL's own pacing of the file would only slow it.
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 0);
  }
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

bool RecordingAsked() {
  const char* d = SDL_getenv("SDL_AUDIODRIVER");
  return d && std::string(d) == "disk";
}

SdlAudio* SdlAudio::Open(bool headless) {
  if (open_) {
    Log::Error("Audio: the audio output is already open");
    return nullptr;
  }
  // Without a window the game is silent, unless it is asked to record what it plays.
  bool silent = headless && !RecordingAsked();
  std::string error;
  if (!StartDevice(silent, &error)) {
    if (silent) {
      Log::Error("Audio: cannot start the silent audio driver: " + error);
      return nullptr;
    }
    Log::Warning("Audio: no sound device (" + error + "); the game runs silent");
    if (!StartDevice(true, &error)) {
      Log::Error("Audio: cannot start the silent audio driver: " + error);
      return nullptr;
    }
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  if (format != AUDIO_S16SYS || freq <= 0 || channels <= 0) {
    Log::Error(Format("Audio: the device opened with an unexpected format ({0} Hz, {1} channels, format {2})", freq,
                      channels, format));
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Decoders are loaded on demand by SDL_mixer; asking for them here only makes them ready.
  Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
  auto* audio = new SdlAudio();
  audio->rate_ = freq;
  audio->channels_ = channels;
  const char* driver = SDL_GetCurrentAudioDriver();
  audio->recording_ = driver && std::string(driver) == "disk";
  audio->limiterRelease_ = static_cast<float>(1.0 - std::exp(-1.0 / (kLimiterReleaseSeconds * freq)));
  audio->pending_.reserve(256);
  audio->due_.reserve(256);
  Mix_AllocateChannels(0);
  Mix_HookMusic(&SdlAudio::MixCallback, audio);
  open_ = true;
  return audio;
}

SdlAudio::~SdlAudio() {
  {
    std::lock_guard lock(mutex_);
    toDecode_.clear();
    stopDecoding_ = true;
  }
  decodeWake_.notify_all();
  if (decoder_.joinable()) decoder_.join();
  {
    std::unique_lock lock(mutex_);
    if (recording_) {
      // The recording ends where the game's clock stopped: what the mixing has not taken yet is
      // written before the device closes.
      draining_ = true;
      clockMoved_.notify_all();
      clockMoved_.wait_for(lock, kClockPatience, [&] { return rendered_ >= clock_; });
    }
    closing_ = true;
  }
  clockMoved_.notify_all();
  // Taking SDL's audio lock waits for a mix in progress; none starts after it.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  // Freed once the device is closed: with it open, each free would wait for SDL's audio lock.
  for (Command& c : pending_) {
    if (c.op == Op::Free) FreeChunkOf(c.clip);
    delete c.stream;
  }
  for (auto& clip : clips_) FreeChunkOf(clip.release());
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

AudioClipData SdlAudio::LoadClip(const std::string& path, std::string* error) {
  std::string why;
  Mix_Chunk* chunk = Decode(path, &why);
  if (!chunk) {
    if (error) *error = why;
    return {};
  }
  auto clip = std::make_unique<Clip>();
  clip->chunk = chunk;
  clip->frames = static_cast<int64_t>(chunk->alen / (sizeof(int16_t) * static_cast<size_t>(channels_)));
  double length = static_cast<double>(clip->frames) / rate_;
  clips_.push_back(std::move(clip));
  return AudioClipData{static_cast<AudioClipId>(clips_.size()), length};
}

AudioClipData SdlAudio::LoadClipInBackground(const std::string& path, std::string* error) {
  // Ogg Vorbis (the music) is decoded as it plays, on the audio thread a block at a time: there
  // is nothing to wait for, and only the compressed file is held.
  if (SoundFile file = ReadSoundFile(path, kMaxStreamedBytes, nullptr)) {
    if (auto stream = MusicStream::Open(file, rate_, channels_, nullptr)) {
      auto clip = std::make_unique<Clip>();
      clip->file = std::move(file);
      clip->frames = stream->frames();
      const double length = static_cast<double>(clip->frames) / rate_;
      clips_.push_back(std::move(clip));
      return AudioClipData{static_cast<AudioClipId>(clips_.size()), length};
    }
  }
  // A recording holds the same samples on every run: its sounds start when the game asks.
  if (recording_ || gLongSoundsOnCallersThread) return LoadClip(path, error);
  std::string why;
  auto info = ReadAudioFileInfo(path, &why);
  if (!info) {
    if (error) *error = why;
    return {};
  }
  auto clip = std::make_unique<Clip>();
  clip->ready = false;
  {
    std::lock_guard lock(mutex_);
    toDecode_.emplace_back(clip.get(), path);
    if (!decoder_.joinable()) decoder_ = std::thread([this] { DecodeInBackground(); });
  }
  decodeWake_.notify_one();
  clips_.push_back(std::move(clip));
  return AudioClipData{static_cast<AudioClipId>(clips_.size()), info->length};
}

void SdlAudio::DecodeInBackground() {
  std::unique_lock lock(mutex_);
  for (;;) {
    decodeWake_.wait(lock, [&] { return stopDecoding_ || !toDecode_.empty(); });
    if (stopDecoding_) {
      lock.unlock();
      SDL_TLSCleanup();  // the error message a failed decode left, which SDL frees only for its own threads
      return;
    }
    auto [clip, path] = std::move(toDecode_.front());
    toDecode_.pop_front();
    lock.unlock();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    std::string error = chunk ? std::string() : "cannot play " + path + ": " + Mix_GetError();
    lock.lock();
    clip->chunk = chunk;
    if (chunk) clip->frames = static_cast<int64_t>(chunk->alen / (sizeof(int16_t) * static_cast<size_t>(channels_)));
    else decodeErrors_.push_back(error);
    clip->ready.store(true, std::memory_order_release);
    decodeDone_.notify_all();
  }
}

void SdlAudio::WaitUntilReady(const Clip* clip) {
  std::unique_lock lock(mutex_);
  // A clip still queued is taken off the queue; one being decoded is waited for.
  auto queued = std::find_if(toDecode_.begin(), toDecode_.end(), [&](const auto& d) { return d.first == clip; });
  if (queued != toDecode_.end()) {
    toDecode_.erase(queued);
    return;
  }
  decodeDone_.wait(lock, [&] { return clip->ready.load(std::memory_order_acquire); });
}

Mix_Chunk* SdlAudio::Decode(const std::string& path, std::string* error) {
  std::unique_lock lock(mutex_);
  if (!recording_ || closing_) {
    lock.unlock();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) *error = Mix_GetError();
    return chunk;
  }
  // SDL_mixer takes SDL's audio lock while it decodes, and a recording's mix holds that lock
  // while it waits for the game's clock: the mixing side decodes for us instead.
  load_ = Load{path, true, false, nullptr, {}};
  clockMoved_.notify_all();
  if (!loaded_.wait_for(lock, kClockPatience, [&] { return load_.done; }) && load_.asked) {
    // The mixing side is not running at all (nothing holds SDL's lock then): decode here.
    load_ = Load{};
    lock.unlock();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) *error = Mix_GetError();
    return chunk;
  }
  loaded_.wait(lock, [&] { return load_.done; });  // taken by the mixing side: it is decoding
  *error = load_.error;
  Mix_Chunk* chunk = load_.chunk;
  load_ = Load{};
  return chunk;
}

void SdlAudio::FreeClip(AudioClipId clip) {
  if (clip == 0 || clip > clips_.size() || !clips_[clip - 1]) return;
  if (!clips_[clip - 1]->ready) WaitUntilReady(clips_[clip - 1].get());
  std::lock_guard lock(mutex_);
  int64_t now = NowLocked();
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].allocated && voices_[i].clip == clip) StopLocked(static_cast<int>(i), voices_[i], now);
  // The mixing side frees it: it may be in the middle of playing it, and freeing it here would
  // need SDL's audio lock, which a recording's mix holds while it waits for the game's clock.
  Push({now, Op::Free, -1, clips_[clip - 1].release(), 0, false});
}

int SdlAudio::CreateVoice() {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].allocated) {
      voices_[i] = Voice{true};
      return static_cast<int>(i);
    }
  if (voices_.size() >= static_cast<size_t>(kMaxVoices)) return -1;
  voices_.push_back(Voice{true});
  return static_cast<int>(voices_.size() - 1);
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

void SdlAudio::Settle(Voice& v, int64_t now) {
  if (v.state != State::Playing || v.loop) return;
  const Clip* clip = v.clip && v.clip <= clips_.size() ? clips_[v.clip - 1].get() : nullptr;
  if (clip && !clip->ready) return;  // it starts once decoded
  if (!clip || now >= v.start + clip->frames) {
    v.state = State::Idle;
    v.clip = 0;
  }
}

void SdlAudio::Push(Command c) { pending_.push_back(c); }

void SdlAudio::StopLocked(int voice, Voice& v, int64_t now) {
  if (v.state != State::Idle) Push({now, Op::Stop, voice, nullptr, 0, false});
  v.state = State::Idle;
  v.clip = 0;
}

void SdlAudio::Play(int voice, AudioClipId clip, float volume, bool loop) {
  Voice* v = Find(voice);
  if (!v) return;
  const bool known = clip > 0 && clip <= clips_.size() && clips_[clip - 1];
  // Opened here rather than by the mixing, which then only decodes.
  std::unique_ptr<MusicStream> stream;
  if (known && clips_[clip - 1]->file) stream = MusicStream::Open(clips_[clip - 1]->file, rate_, channels_, nullptr);
  std::lock_guard lock(mutex_);
  int64_t now = NowLocked();
  if (!known) {
    StopLocked(voice, *v, now);
    return;
  }
  v->state = State::Playing;
  v->clip = clip;
  v->loop = loop;
  v->start = now;
  Push({now, Op::Play, voice, clips_[clip - 1].get(), std::clamp(volume, 0.0f, 1.0f), loop, stream.release()});
}

void SdlAudio::Pause(int voice) {
  Voice* v = Find(voice);
  if (!v) return;
  std::lock_guard lock(mutex_);
  int64_t now = NowLocked();
  Settle(*v, now);
  if (v->state != State::Playing) return;
  int64_t frames = clips_[v->clip - 1]->ready ? clips_[v->clip - 1]->frames : 0;
  v->offset = now - v->start;
  if (v->loop && frames > 0) v->offset %= frames;
  v->state = State::Paused;
  Push({now, Op::Pause, voice, nullptr, 0, false});
}

void SdlAudio::Resume(int voice) {
  Voice* v = Find(voice);
  if (!v) return;
  std::lock_guard lock(mutex_);
  if (v->state != State::Paused) return;
  int64_t now = NowLocked();
  v->start = now - v->offset;
  v->state = State::Playing;
  Push({now, Op::Resume, voice, nullptr, 0, false});
}

void SdlAudio::Stop(int voice) {
  Voice* v = Find(voice);
  if (!v) return;
  std::lock_guard lock(mutex_);
  StopLocked(voice, *v, NowLocked());
}

bool SdlAudio::IsPlaying(int voice) {
  Voice* v = Find(voice);
  if (!v) return false;
  std::lock_guard lock(mutex_);
  Settle(*v, NowLocked());
  return v->state == State::Playing;
}

bool SdlAudio::IsPaused(int voice) {
  Voice* v = Find(voice);
  return v && v->state == State::Paused;
}

void SdlAudio::SetVolume(int voice, float volume) {
  Voice* v = Find(voice);
  if (!v) return;
  std::lock_guard lock(mutex_);
  int64_t now = NowLocked();
  Settle(*v, now);
  if (v->state != State::Idle) Push({now, Op::Volume, voice, nullptr, std::clamp(volume, 0.0f, 1.0f), false});
}

void SdlAudio::AdvanceTo(double seconds) {
  std::vector<std::string> failed;
  {
    std::lock_guard lock(mutex_);
    failed.swap(decodeErrors_);
  }
  for (const std::string& f : failed) Log::Error("Audio: " + f);
  if (!recording_) return;
  bool late = false;
  {
    std::lock_guard lock(mutex_);
    clock_ = std::max(clock_, static_cast<int64_t>(std::llround(seconds * rate_)));
    late = late_;
  }
  clockMoved_.notify_all();
  if (late && !reportedLate_) {
    reportedLate_ = true;
    Log::Warning("Audio: a frame took longer than the recording waits; from here the recording runs ahead of the game");
  }
}

// ---------------------------------------------------------------------------------------------
// The audio thread

void SDLCALL SdlAudio::MixCallback(void* self, Uint8* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(self);
  int frames = len / static_cast<int>(sizeof(int16_t) * static_cast<size_t>(audio->channels_));
  audio->Render(reinterpret_cast<int16_t*>(stream), frames);
}

void SdlAudio::Render(int16_t* out, int frames) {
  int64_t begin = 0;
  {
    std::unique_lock lock(mutex_);
    if (closing_) {
      std::fill(out, out + static_cast<ptrdiff_t>(frames) * channels_, int16_t{0});
      lock.unlock();
      // Until the device closes, a recording gets silence at the pace of real time rather than
      // as fast as the thread can write it.
      if (recording_) std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(frames) / rate_));
      return;
    }
    int64_t end = rendered_ + frames;
    if (recording_) WaitForClock(lock, end);
    begin = rendered_;
    // Commands are in the order of their frames; those of this block are taken.
    auto firstLater = std::find_if(pending_.begin(), pending_.end(), [&](const Command& c) { return c.at >= end; });
    due_.assign(pending_.begin(), firstLater);
    pending_.erase(pending_.begin(), firstLater);
    rendered_ = end;
    if (draining_) clockMoved_.notify_all();
  }
  size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
  if (mix_.size() < samples) mix_.resize(samples);
  if (streamed_.size() < samples) streamed_.resize(samples);
  std::fill(mix_.begin(), mix_.begin() + static_cast<ptrdiff_t>(samples), 0.0f);
  int at = 0;
  for (const Command& c : due_) {
    int cut = static_cast<int>(std::clamp<int64_t>(c.at - begin, 0, frames));
    MixTracks(at, cut);
    at = std::max(at, cut);
    Apply(c);
  }
  MixTracks(at, frames);
  due_.clear();
  Limit(out, frames);
}

void SdlAudio::WaitForClock(std::unique_lock<std::mutex>& lock, int64_t end) {
  auto deadline = std::chrono::steady_clock::now() + kClockPatience;
  while (clock_ < end && !closing_ && !draining_) {
    if (load_.asked) {
      // Our own thread holds SDL's audio lock already, so decoding here waits for nothing.
      load_.asked = false;
      std::string path = load_.path;
      lock.unlock();
      Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
      std::string error = chunk ? std::string() : std::string(Mix_GetError());
      lock.lock();
      load_.chunk = chunk;
      load_.error = error;
      load_.done = true;
      loaded_.notify_all();
      continue;
    }
    if (clockMoved_.wait_until(lock, deadline) == std::cv_status::timeout) {
      late_ = true;
      return;
    }
  }
}

void SdlAudio::Apply(const Command& c) {
  Track* t = c.voice >= 0 && c.voice < kMaxVoices ? &tracks_[static_cast<size_t>(c.voice)] : nullptr;
  switch (c.op) {
    case Op::Play:
      if (t) *t = Track{c.clip, 0, c.loop, true, false, c.volume, c.volume, std::unique_ptr<MusicStream>(c.stream)};
      else delete c.stream;
      break;
    case Op::Pause:
      if (t && t->clip && !t->stopping) t->sounding = false;
      break;
    case Op::Resume:
      if (t && t->clip && !t->stopping) t->sounding = true;
      break;
    case Op::Stop:
      if (t && t->clip) {
        if (t->sounding && t->clip->ready.load(std::memory_order_acquire)) {
          t->stopping = true;
          t->target = 0;
        } else {
          *t = Track{};
        }
      }
      break;
    case Op::Volume:
      if (t && !t->stopping) t->target = c.volume;
      break;
    case Op::Free:
      for (Track& any : tracks_)
        if (any.clip == c.clip) any = Track{};
      // On the audio thread SDL's audio lock is already held, so SDL_mixer's lock is no wait.
      FreeChunkOf(c.clip);
      break;
  }
}

void SdlAudio::MixTracks(int from, int to) {
  if (to <= from) return;
  const float step = 1.0f / kGlideFrames;
  const int ch = channels_;
  for (Track& t : tracks_) {
    if (!t.clip || !t.sounding || !t.clip->ready.load(std::memory_order_acquire)) continue;
    if (t.stream) {
      MixStream(t, from, to);
      continue;
    }
    if (!t.clip->chunk) {  // it could not be decoded
      t = Track{};
      continue;
    }
    const int16_t* src = t.clip->samples();
    const int64_t frames = t.clip->frames;
    float* dst = mix_.data() + static_cast<ptrdiff_t>(from) * ch;
    for (int i = from; i < to; ++i) {
      if (t.pos >= frames) {
        if (!t.loop || frames == 0) {
          t = Track{};
          break;
        }
        t.pos = 0;
      }
      if (t.gain != t.target)
        t.gain = t.gain < t.target ? std::min(t.target, t.gain + step) : std::max(t.target, t.gain - step);
      const int16_t* s = src + t.pos * ch;
      for (int c = 0; c < ch; ++c) *dst++ += static_cast<float>(s[c]) * (t.gain / 32768.0f);
      ++t.pos;
      if (t.stopping && t.gain <= 0.0f) {
        t = Track{};
        break;
      }
    }
  }
}

void SdlAudio::MixStream(Track& t, int from, int to) {
  const float step = 1.0f / kGlideFrames;
  const int ch = channels_;
  const int want = to - from;
  const int got = t.stream->Read(streamed_.data(), want, t.loop);
  const int16_t* s = streamed_.data();
  float* dst = mix_.data() + static_cast<ptrdiff_t>(from) * ch;
  for (int i = 0; i < got; ++i) {
    if (t.gain != t.target)
      t.gain = t.gain < t.target ? std::min(t.target, t.gain + step) : std::max(t.target, t.gain - step);
    for (int c = 0; c < ch; ++c) *dst++ += static_cast<float>(*s++) * (t.gain / 32768.0f);
    ++t.pos;
    if (t.stopping && t.gain <= 0.0f) {
      t = Track{};
      return;
    }
  }
  if (got < want) t = Track{};  // its end (it loops without one)
}

void SdlAudio::Limit(int16_t* out, int frames) {
  const int ch = channels_;
  const float* in = mix_.data();
  for (int i = 0; i < frames; ++i, in += ch) {
    float peak = 0;
    for (int c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(in[c]));
    if (peak * limiterGain_ > kCeiling) limiterGain_ = kCeiling / peak;
    for (int c = 0; c < ch; ++c)
      *out++ = static_cast<int16_t>(std::lround(std::clamp(in[c] * limiterGain_, -1.0f, 1.0f) * 32767.0f));
    limiterGain_ += (1.0f - limiterGain_) * limiterRelease_;
  }
}

void DeleteAudio(IAudioOut* audio) { delete audio; }

}  // namespace

void DecodeLongSoundsOnCallersThread(bool on) { gLongSoundsOnCallersThread = on; }

std::unique_ptr<IAudioOut, void (*)(IAudioOut*)> CreateSdlAudio(bool headless) {
  return std::unique_ptr<IAudioOut, void (*)(IAudioOut*)>(SdlAudio::Open(headless), &DeleteAudio);
}

}  // namespace engine::sdl
