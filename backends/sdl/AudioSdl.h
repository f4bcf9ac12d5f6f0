#pragma once
// Audio output through SDL2_mixer: clips are decoded chunks, voices are mixer channels (allocated
// as the pool grows). Headless runs open the dummy driver, which consumes sound in real time
// without a device, so clips still end when they should.
#include <memory>

#include "engine/platform/AudioOut.h"

namespace engine::sdl {

/// Opens the audio device (the dummy driver when `headless`, or when no device can be opened).
/// Null, after an error in the log, when SDL2_mixer cannot start at all. Only one at a time.
std::unique_ptr<IAudioOut, void (*)(IAudioOut*)> CreateSdlAudio(bool headless);

}  // namespace engine::sdl
