#pragma once
// A long Ogg Vorbis sound (the music) decoded as it plays, a block at a time, rather than whole:
// 40 s of stereo at 44.1 kHz is 7 MB decoded, while the file is about 130 KB. The file stays in
// memory, compressed, shared by every voice that plays it; each voice decodes with a stream of
// its own and converts to the output's layout the way SDL2_mixer converts a whole sound.
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdl {

using SoundFile = std::shared_ptr<const std::vector<unsigned char>>;

/// The whole file at `path`, up to `maxBytes`; null with `error` when it cannot be read or is larger.
SoundFile ReadSoundFile(const std::string& path, size_t maxBytes, std::string* error);

class MusicStream {
 public:
  /// A stream from the start of `file` to `rate` Hz and `channels` of 16-bit samples; null, with
  /// `error`, when the file holds no Ogg Vorbis sound.
  static std::unique_ptr<MusicStream> Open(SoundFile file, int rate, int channels, std::string* error);
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  /// Writes up to `frames` frames to `out`; with `loop`, the sound's start follows its end
  /// without a break (the converter runs on across it, as if the file held it twice). Fewer
  /// frames only at the end of a sound not looped, or of a damaged one.
  int Read(int16_t* out, int frames, bool loop);
  /// The sound's length in output frames.
  int64_t frames() const { return frames_; }

 private:
  MusicStream() = default;
  /// Decodes one more block into the converter; false at the end (and nothing to loop to).
  bool Feed(bool loop);

  SoundFile file_;
  size_t pos_ = 0;  // where the decoder reads the file
  OggVorbis_File vf_{};
  bool open_ = false;
  SDL_AudioStream* convert_ = nullptr;
  int channels_ = 0, sourceChannels_ = 0;
  int64_t frames_ = 0;
  bool ended_ = false;

  // The decoder reads the file in memory through these.
  static size_t ReadFile(void* into, size_t size, size_t count, void* self);
  static int SeekFile(void* self, ogg_int64_t offset, int whence);
  static long TellFile(void* self);
};

}  // namespace engine::sdl
