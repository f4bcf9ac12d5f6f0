/*
 * Decodes content files from start to end and discards the decoded sound, so a file passes on its
 * whole data, not just its headers. The first four bytes of a sound choose its decoder: an Ogg
 * file goes to libvorbisfile, on to opusfile when it holds no Vorbis, and to SDL2_mixer when it
 * holds no Opus either; other files go straight to SDL2_mixer. The Ogg paths keep their decoding
 * state in locals, while the mixer path shares one device and its start-up result under a lock.
 */
#include "backends/sdl/ContentDecode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <opusfile.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "backends/sdl/SdlPlatform.h"

namespace engine::sdl {

namespace {

// Returns false so that a caller can store the reason and return in one statement; a null `error`
// drops the text.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

std::string VorbisError(int code) {
  switch (code) {
    case OV_EREAD: return "the file cannot be read";
    case OV_ENOTVORBIS: return "it holds no Vorbis sound";
    case OV_EVERSION: return "its Vorbis version is not supported";
    case OV_EBADHEADER: return "its Vorbis headers are damaged";
    case OV_EFAULT: return "the decoder failed";
    case OV_HOLE: return "part of the sound is missing or damaged";
    case OV_EBADLINK: return "a section of the sound is damaged";
    default: return "it cannot be decoded (error " + std::to_string(code) + ")";
  }
}

std::string OpusError(int code) {
  switch (code) {
    case OP_EREAD: return "the file cannot be read";
    case OP_ENOTFORMAT: return "it holds no Opus sound";
    case OP_EVERSION: return "its Opus version is not supported";
    case OP_EBADHEADER: return "its Opus headers are damaged";
    case OP_EFAULT: return "the decoder failed";
    case OP_EIMPL: return "it uses an Opus feature the decoder lacks";
    case OP_HOLE: return "part of the sound is missing or damaged";
    case OP_EBADPACKET: return "a packet of the sound is damaged";
    case OP_EBADLINK: return "a section of the sound is damaged";
    case OP_EBADTIMESTAMP: return "its positions are damaged";
    default: return "it cannot be decoded (error " + std::to_string(code) + ")";
  }
}

// The voices: decoded through opusfile, the decoder SDL2_mixer uses for Opus. `notOpus` tells a
// stream of yet another codec from a damaged one.
bool OpusSound(const std::string& path, std::string* error, bool* notOpus) {
  int r = 0;
  OggOpusFile* of = op_open_file(path.c_str(), &r);
  *notOpus = !of && r == OP_ENOTFORMAT;
  if (!of) return Fail(error, OpusError(r));
  long samples = 0;
  // This size counts floats over all channels, while op_read_float returns samples per channel: a
  // stereo stream yields at most 2048 per call.
  float pcm[4096];
  while ((r = op_read_float(of, pcm, 4096, nullptr)) > 0) samples += r;
  op_free(of);
  // A gap (OP_HOLE) ends the loop with a negative result too, so a file that a player could carry
  // on through still fails here.
  if (r < 0) return Fail(error, OpusError(r));
  if (samples == 0) return Fail(error, "it holds no sound");
  return true;
}

// SDL keeps an error message per thread and frees it only for threads it started itself; a
// worker of the check that met a bad file frees its own when it ends.
struct ThreadErrorCleanup {
  ~ThreadErrorCleanup() { SDL_TLSCleanup(); }
};
// The object is built on a thread's first call and destroyed when that thread ends; later calls on
// the same thread do nothing more.
void CleanUpAtThreadEnd() { static thread_local ThreadErrorCleanup cleanup; }

// A file that cannot be opened or is shorter than four bytes counts as not Ogg, so it is
// SDL2_mixer that reports the error.
bool IsOgg(const std::string& path) {
  char head[4] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  size_t n = std::fread(head, 1, 4, f);
  std::fclose(f);
  return n == 4 && std::memcmp(head, "OggS", 4) == 0;
}

}  // namespace

ContentDecode::ContentDecode() {
  // The decoders SDL2_image loads on first use are loaded here, before any thread asks for them.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

ContentDecode::~ContentDecode() {
  // A failed start has already undone its own SDL_InitSubSystem, so only a device that did open is
  // closed here.
  if (mixerOpen_) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  IMG_Quit();
}

std::optional<Bitmap> ContentDecode::Picture(const std::string& path, std::string* error) {
  CleanUpAtThreadEnd();
  return LoadImageFile(path, error);
}

bool ContentDecode::Sound(const std::string& path, std::string* error) {
  CleanUpAtThreadEnd();
  if (!IsOgg(path)) return MixerSound(path, error);
  OggVorbis_File vf;
  if (int r = ov_fopen(path.c_str(), &vf); r != 0) {
    if (r == OV_ENOTVORBIS) {
      bool notOpus = false;
      if (OpusSound(path, error, &notOpus)) return true;
      // An Ogg stream of yet another codec: SDL2_mixer may know it.
      return notOpus ? MixerSound(path, error) : false;
    }
    return Fail(error, VorbisError(r));
  }
  long samples = 0, r = 0;
  int section = 0;
  // Points into the decoder's own buffers, which ov_clear releases; nothing here frees it.
  float** pcm = nullptr;
  while ((r = ov_read_float(&vf, &pcm, 4096, &section)) > 0) samples += r;
  ov_clear(&vf);
  if (r < 0) return Fail(error, VorbisError(static_cast<int>(r)));
  if (samples == 0) return Fail(error, "it holds no sound");
  return true;
}

bool ContentDecode::MixerSound(const std::string& path, std::string* error) {
  std::lock_guard<std::mutex> hold(mixerLock_);
  // The start is tried once per object. A failure is kept in mixerError_, and later calls report
  // it again without another try.
  if (!mixerTried_) {
    mixerTried_ = true;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      mixerError_ = SDL_GetError();
    } else if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      mixerError_ = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_OPUS);
      mixerOpen_ = true;
    }
  }
  if (!mixerOpen_) return Fail(error, "no decoder could be started (" + mixerError_ + ")");
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) return Fail(error, Mix_GetError());
  // Read before the chunk is freed, since the length lives in the chunk.
  bool empty = chunk->alen == 0;
  Mix_FreeChunk(chunk);
  return empty ? Fail(error, "it holds no sound") : true;
}

}  // namespace engine::sdl
