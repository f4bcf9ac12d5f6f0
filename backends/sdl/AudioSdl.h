#pragma once
// Audio output through SDL2: SDL_mixer decodes the clips (the music is decoded as it plays, see
// MusicStream.h), and the voices are mixed here, summed in floating point under a limiter that
// keeps the sum below full scale. Headless runs open the dummy driver, which consumes sound in
// real time without a device, so clips still end when they should. SDL's disk writer
// (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=FILE) records instead, with or without a window: the
// recording follows the game's clock rather than the wall clock, so it holds exactly what the
// frames played, sample for sample the same on every run.
#include <memory>

#include "engine/platform/AudioOut.h"

namespace engine::sdl {

/// Opens the audio device (the dummy driver when `headless` and no recording is asked for, or
/// when no device can be opened). Null, after an error in the log, when SDL2_mixer cannot start
/// at all. Only one at a time.
std::unique_ptr<IAudioOut, void (*)(IAudioOut*)> CreateSdlAudio(bool headless);

/// Where a process has no threads to spare (the browser build), long sounds that are not
/// streamed (not Ogg Vorbis) are decoded when they are loaded, like every other sound, rather
/// than on a worker.
void DecodeLongSoundsOnCallersThread(bool on);

}  // namespace engine::sdl
