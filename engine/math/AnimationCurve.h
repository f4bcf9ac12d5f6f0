#pragma once
// Keyframed float curve evaluated by cubic Hermite interpolation between keys.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v, float in = 0, float out = 0)
      : time(t), value(v), inTangent(in), outTangent(out) {}
};

/// What the curve does before its first key and after its last one.
enum class WrapMode { Once, Clamp, Loop, PingPong, ClampForever };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// The ease-in-out curve from (0, 0) to (1, 1) with flat tangents (or any two points).
  static AnimationCurve EaseInOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  static AnimationCurve Linear(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  static AnimationCurve Constant(float t0, float t1, float v);

  float Evaluate(float time) const;
  int AddKey(Keyframe k);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  WrapMode preWrapMode = WrapMode::ClampForever;
  WrapMode postWrapMode = WrapMode::ClampForever;

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine
