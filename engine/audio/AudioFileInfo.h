#pragma once
// What a sound file holds, read from its headers without decoding it: enough to know a clip's
// length where no decoder runs (the null backend, tools).
#include <optional>
#include <string>

namespace engine {

struct AudioFileInfo {
  std::string format;  // "wav" or "ogg"
  int sampleRate = 0;
  int channels = 0;
  double length = 0;  // seconds
};

/// Reads a RIFF/WAVE or Ogg (Vorbis or Opus) file's headers. On failure returns nothing and
/// `error` says what is wrong with the file.
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::string& path, std::string* error = nullptr);

}  // namespace engine
