#pragma once
// The audio module's state for the running engine (internal to engine/audio).
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/platform/AudioOut.h"

namespace engine {

class AudioSource;

namespace audio_detail {

struct AudioState {
  /// Also tells the output the game's clock at the end of every frame of this engine.
  explicit AudioState(Engine& e);
  IAudioOut* out() const { return engine.platform().audio; }
  Engine& engine;
  uint64_t serial;                        // tells this engine's clips and voices from an earlier engine's
  std::vector<Ref<AudioSource>> sources;  // live players, for mixer changes
  static inline uint64_t lastSerial = 0;
};

/// The running engine's state (made on first use), or null with no engine.
AudioState* State();
/// The running engine's state if it was made; never makes one.
AudioState* FindState();

}  // namespace audio_detail
}  // namespace engine
