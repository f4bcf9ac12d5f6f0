/*
 * Plays a compressed file from memory on demand: Read takes converted frames from the SDL audio
 * stream, and whenever that runs short Feed decodes one more block into it. The decoder reads the
 * shared bytes through three callbacks, at a position each stream keeps for itself. Nothing here
 * locks, so calls on one stream must not overlap.
 */
#include "backends/sdl/MusicStream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace engine::sdl {

// Works like fread: with 100 bytes left, a request for 8192 items of size 1 copies 100 and returns
// 100, and the next returns 0, the end of the file.
size_t MusicStream::ReadFile(void* into, size_t size, size_t count, void* self) {
  auto* s = static_cast<MusicStream*>(self);
  const size_t left = s->file_->size() - s->pos_;
  const size_t bytes = std::min(size * count, left);
  std::memcpy(into, s->file_->data() + s->pos_, bytes);
  s->pos_ += bytes;
  return size ? bytes / size : 0;
}

int MusicStream::SeekFile(void* self, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MusicStream*>(self);
  const auto size = static_cast<ogg_int64_t>(s->file_->size());
  ogg_int64_t to = whence == SEEK_SET   ? offset
                   : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->pos_) + offset
                                        : size + offset;
  // The end itself is a valid position, but nothing past it: ReadFile subtracts pos_ from the
  // size, unsigned, and would wrap. A refused seek leaves pos_ as it was.
  if (to < 0 || to > size) return -1;
  s->pos_ = static_cast<size_t>(to);
  return 0;
}

long MusicStream::TellFile(void* self) { return static_cast<long>(static_cast<MusicStream*>(self)->pos_); }

SoundFile ReadSoundFile(const std::string& path, size_t maxBytes, std::string* error) {
  // Opened at its end, so that tellg gives the size before anything is allocated.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    if (error) *error = "the file cannot be opened";
    return nullptr;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uintmax_t>(size) > maxBytes) {
    if (error) *error = size < 0 ? "the file cannot be read" : "the file is too large to stream";
    return nullptr;
  }
  auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes->data()), size)) {
    if (error) *error = "the file cannot be read";
    return nullptr;
  }
  return bytes;
}

std::unique_ptr<MusicStream> MusicStream::Open(SoundFile file, int rate, int channels, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  if (!file || rate <= 0 || channels <= 0) return fail("nothing to stream");
  std::unique_ptr<MusicStream> s(new MusicStream());
  s->file_ = std::move(file);
  // There is no close callback, because file_ owns the bytes. The decoder keeps the stream's
  // address, so the object must stay where it was allocated.
  const ov_callbacks callbacks{ReadFile, SeekFile, nullptr, TellFile};
  if (ov_open_callbacks(s.get(), &s->vf_, nullptr, 0, callbacks) != 0) return fail("it holds no Ogg Vorbis sound");
  // Set at once, so that the destructor clears the decoder if a later step of Open fails.
  s->open_ = true;
  const vorbis_info* info = ov_info(&s->vf_, -1);
  const ogg_int64_t total = ov_pcm_total(&s->vf_, -1);
  if (!info || info->rate <= 0 || info->channels <= 0 || total < 0) return fail("its Vorbis headers are damaged");
  s->sourceChannels_ = info->channels;
  s->channels_ = channels;
  s->convert_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                                   AUDIO_S16SYS, static_cast<Uint8>(channels), rate);
  if (!s->convert_) return fail(SDL_GetError());
  // For example, 882000 samples at 22050 Hz become 1764000 frames at 44100 Hz.
  s->frames_ = static_cast<int64_t>(std::llround(static_cast<double>(total) * rate / static_cast<double>(info->rate)));
  return s;
}

MusicStream::~MusicStream() {
  if (convert_) SDL_FreeAudioStream(convert_);
  if (open_) ov_clear(&vf_);
}

bool MusicStream::Feed(bool loop) {
  // A block of the decoder's own size: about 23 ms of a mono 22 kHz sound.
  char block[4096];
  // Skipped gaps and restarts both use up attempts, so a file that keeps yielding nothing cannot
  // hold the caller forever.
  for (int attempts = 0; attempts < 64; ++attempts) {
    int section = 0;
    long got = ov_read(&vf_, block, sizeof block, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a damaged page is skipped
    if (got > 0) {
      const vorbis_info* info = ov_info(&vf_, section);
      // The converter was built for sourceChannels_ and would misread samples interleaved any
      // other way.
      if (!info || info->channels != sourceChannels_) break;  // a chained file's other layout: the end
      return SDL_AudioStreamPut(convert_, block, static_cast<int>(got)) == 0;
    }
    if (got < 0 || !loop || frames_ == 0 || ov_pcm_seek(&vf_, 0) != 0) break;
  }
  // The converter can hold back samples while it waits for more input; flushing lets Read collect
  // the tail.
  SDL_AudioStreamFlush(convert_);
  return false;
}

int MusicStream::Read(int16_t* out, int frames, bool loop) {
  const int frameBytes = static_cast<int>(sizeof(int16_t)) * channels_;
  int done = 0;
  while (done < frames) {
    int got = SDL_AudioStreamGet(convert_, out + static_cast<ptrdiff_t>(done) * channels_,
                                 (frames - done) * frameBytes);
    if (got < 0) break;
    done += got / frameBytes;
    // After the end, Read goes on emptying the converter until it gives nothing. ended_ is not
    // reset, so a later call with `loop` does not restart the sound.
    if (done >= frames || ended_) {
      if (got == 0) break;
      continue;
    }
    if (!Feed(loop)) ended_ = true;
  }
  return done;
}

}  // namespace engine::sdl
