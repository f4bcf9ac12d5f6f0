#pragma once
// Sound clips. A clip is a shared, read-mostly asset naming one sound file; its sound data is
// decoded by the running engine's audio backend the first time it is needed (a catalogue of
// hundreds of voices costs nothing until one is spoken), and again by a later engine.
#include <memory>
#include <string>

#include "engine/platform/AudioOut.h"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// The file's name without folder and extension ("Collect" for "sfx/Collect.ogg").
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  /// Seconds; 0 when the file cannot be read.
  float length() const;
  /// The running backend's handle, decoding the file on first use (a loading screen may call it
  /// to decode long music before it is needed). 0 (after one error naming the file) when it
  /// cannot be decoded, or when no engine with audio runs. A file that was missing is looked for
  /// again at each use, so that one arriving later plays.
  AudioClipId handle() const;
  /// Frees the decoded sound (a voice playing it stops); the next use decodes the file again.
  void Unload() const;
  /// True while the running backend holds this clip's decoded sound.
  bool isLoaded() const;

 private:
  void Bind() const;
  std::string name_, path_;
  // Decoded state, valid for the engine whose serial it carries.
  mutable uint64_t serial_ = 0;
  mutable AudioClipId handle_ = 0;
  mutable double length_ = -1;  // < 0: not known yet
  mutable bool failed_ = false;
  mutable bool missing_ = false;  // failed because there was no file: looked for again at the next use
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClips {
 public:
  /// The clip of a sound file. A relative path that does not exist as given is looked up under
  /// the application's content folder. A file that does not exist yields null and `error` (when
  /// given) names it; nothing is logged here, so callers report it once in their own words.
  /// Loads of one file share one clip while anyone holds it. With `mayArriveLater` a missing file
  /// still gets its clip: the file is looked for when the clip is first played.
  static AudioClipPtr Load(const std::string& path, std::string* error = nullptr, bool mayArriveLater = false);
};

}  // namespace engine
