#pragma once
// The shared random generator (seedable) and 2D Perlin noise.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// Float in [0, 1].
  static float value();

 private:
  static std::mt19937& Engine();
};

namespace Noise {
/// Classic 2D Perlin noise mapped to 0..1 (0.5 at integer lattice points).
float PerlinNoise(float x, float y);
}  // namespace Noise

}  // namespace engine
