/*
 * Stateless scalar functions for clamping, blending, wrapping and angles; PingPong and DeltaAngle
 * both reduce their input through Repeat first.
 */
#pragma once
// Scalar helpers shared by the engine and the game.
#include <algorithm>
#include <cmath>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

// Requires lo <= hi, as std::clamp does.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 rather than a division by zero.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude but never drops below 8e-6, so values near zero
  // can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
// Floor makes negative input wrap upwards: Repeat(-30, 360) is 330. The length must be positive.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Folds the doubled period back: t = 3 with length 2 gives 2 - |3 - 2| = 1.
  return length - std::fabs(t - length);
}
/// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 10 to 350, d is 340 and becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}
inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target here prevents overshooting it.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
}  // namespace Mathf

}  // namespace engine
