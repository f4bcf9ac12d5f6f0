#pragma once
// Audio fixtures: a null-backend world with a silent audio output, and tiny generated WAV files.
#include <memory>
#include <string>

#include "backends/null/NullAudio.h"
#include "tests/support/TestWorld.h"

namespace audio_test {

/// Writes a silent 8-bit mono WAV of `seconds` (8 kHz unless told) and returns its path.
std::string WriteWav(const std::string& path, double seconds, int sampleRate = 8000, int channels = 1, int bits = 8);
/// Writes a 16-bit stereo WAV at 44.1 kHz of a 441 Hz square wave whose peak is `peak` (0..1 of
/// full scale) and returns its path.
std::string WriteSquareWav(const std::string& path, double seconds, double peak);

/// A TestWorld whose platform has a NullAudio following its manual clock.
struct AudioWorld {
  testing_support::TestWorld world;
  engine::null::NullAudio& audio = world.null.audio;  // the null platform's own output

  AudioWorld() = default;
  // The engine goes first: its players give their voices back to the output.
  ~AudioWorld() { world.engine.reset(); }

  void Step() { world.Step(); }
  void Run(float seconds) { world.Run(seconds); }
  double now() const { return world.null.clock.now; }
};

}  // namespace audio_test
