/*
 * Turns a sound file's path into a shared clip and decodes it only when something asks for its
 * handle or, with an audio output running, its length. Both go through Bind, which stores the
 * decoded handle together with the serial of the engine that made it. The handle counts only while
 * that serial equals the running engine's, so a later engine decodes the file again.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioState.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// A sound at least this long (the music) is decoded away from the frame: the main menu's 40 s
// theme takes longer to decode than four frames.
constexpr double kBackgroundSeconds = 8.0;

bool IsLong(const std::string& path) {
  // The many short sounds (voices, taps) are told by their size alone, without opening them.
  std::error_code ec;
  uintmax_t bytes = std::filesystem::file_size(path, ec);
  // Below 64 * 1024 = 65536 bytes, or when the size cannot be read, the sound takes the ordinary
  // load.
  if (ec || bytes < (uintmax_t{64} << 10)) return false;
  auto info = ReadAudioFileInfo(path);
  return info && info->length >= kBackgroundSeconds;
}
}  // namespace

namespace audio_detail {
// The serial is raised before use, so the first engine gets 1 and the 0 of a clip not yet bound
// matches no engine.
AudioState::AudioState(Engine& e) : engine(e), serial(++lastSerial) {
  e.AddSystem(FramePhase::EndOfFrame, [&e] {
    if (IAudioOut* out = e.platform().audio) out->AdvanceTo(e.unscaledTime());
  });
}

AudioState* State() { return RunningState<AudioState>(); }
AudioState* FindState() { return FindRunningState<AudioState>(); }
}  // namespace audio_detail

using audio_detail::AudioState;

AudioClip::~AudioClip() {
  if (!handle_) return;
  // FindState keeps a dying clip from creating audio state; the serial check below keeps an old
  // engine's handle away from the present output.
  AudioState* s = audio_detail::FindState();
  if (s && s->serial == serial_ && s->out()) s->out()->FreeClip(handle_);
}

void AudioClip::Bind() const {
  AudioState* s = audio_detail::State();
  if (!s || !s->out()) return;
  if (serial_ == s->serial) {
    std::error_code ec;
    // Within one engine only a failure for lack of a file is tried again, once the file is there;
    // a file that exists but would not decode is left alone.
    if (!(failed_ && missing_ && std::filesystem::is_regular_file(path_, ec))) return;
  }
  // Must be read before serial_ and failed_ are reset below, so that a retry that fails again logs
  // nothing.
  const bool toldBefore = serial_ == s->serial && failed_;
  serial_ = s->serial;
  handle_ = 0;
  failed_ = false;
  std::string error;
  AudioClipData data = IsLong(path_) ? s->out()->LoadClipInBackground(path_, &error)
                                     : s->out()->LoadClip(path_, &error);
  if (!data.id) {
    failed_ = true;
    length_ = 0;
    std::error_code ec;
    missing_ = !std::filesystem::exists(path_, ec);
    if (!toldBefore)
      Log::Error(Format("Audio: cannot play {0}: {1}", path_, error.empty() ? "unreadable sound" : error));
    return;
  }
  missing_ = false;
  handle_ = data.id;
  length_ = data.length;
}

AudioClipId AudioClip::handle() const {
  Bind();
  AudioState* s = audio_detail::FindState();
  return s && s->serial == serial_ && !failed_ ? handle_ : 0;
}

void AudioClip::Unload() const {
  if (!handle_) return;
  AudioState* s = audio_detail::FindState();
  if (s && s->serial == serial_ && s->out()) s->out()->FreeClip(handle_);
  handle_ = 0;
  // With the old serial left in place, the next Bind would return early and the clip would stay
  // without its sound.
  serial_ = 0;
}

bool AudioClip::isLoaded() const {
  AudioState* s = audio_detail::FindState();
  return handle_ && s && s->serial == serial_;
}

float AudioClip::length() const {
  AudioState* s = audio_detail::State();
  if (s && s->out()) {
    Bind();
    return static_cast<float>(length_);
  }
  // No decoder runs: the file's headers tell.
  if (length_ < 0) {
    auto info = ReadAudioFileInfo(path_);
    length_ = info ? info->length : 0;
  }
  return static_cast<float>(length_);
}

AudioClipPtr AudioClips::Load(const std::string& path, std::string* error, bool mayArriveLater) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string resolved = path;
  if (fs::path(path).is_relative() && !fs::exists(path, ec)) {
    std::string root = Application::contentPath();
    if (!root.empty() && fs::exists(fs::path(root) / path, ec)) resolved = (fs::path(root) / path).string();
  }
  if (!mayArriveLater && !fs::is_regular_file(resolved, ec)) {
    if (error) *error = Format("no sound file at {0}", resolved);
    return nullptr;
  }
  static std::map<std::string, std::weak_ptr<const AudioClip>> shared;
  if (auto it = shared.find(resolved); it != shared.end())
    if (auto clip = it->second.lock()) return clip;
  // Expired entries are swept out when the table reaches pruneAt, which is then set anew: 100
  // clips still held put the next sweep at 200 entries.
  static size_t pruneAt = 64;
  if (shared.size() >= pruneAt) {
    std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
    pruneAt = std::max<size_t>(64, shared.size() * 2);
  }
  auto clip = std::make_shared<const AudioClip>(fs::path(resolved).stem().string(), resolved);
  shared[resolved] = clip;
  return clip;
}

}  // namespace engine
