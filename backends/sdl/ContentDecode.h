#pragma once
// Decoding content files whole, to prove the game can show and play them, without a window or a
// sound device (the content check). Safe to call from several threads at once.
#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"

namespace engine::sdl {

class ContentDecode {
 public:
  ContentDecode();
  ~ContentDecode();
  ContentDecode(const ContentDecode&) = delete;
  ContentDecode& operator=(const ContentDecode&) = delete;

  /// The picture through SDL2_image, as the game loads it.
  std::optional<Bitmap> Picture(const std::string& path, std::string* error);
  /// Decodes the whole sound. Ogg Vorbis and Ogg Opus go through libvorbisfile and opusfile, the
  /// decoders SDL2_mixer uses for them, many at a time; any other format through SDL2_mixer itself
  /// on the silent driver, one at a time (SDL2_mixer decodes into the one open device's format).
  bool Sound(const std::string& path, std::string* error);

 private:
  bool MixerSound(const std::string& path, std::string* error);
  std::mutex mixerLock_;
  bool mixerTried_ = false, mixerOpen_ = false;
  std::string mixerError_;
};

}  // namespace engine::sdl
