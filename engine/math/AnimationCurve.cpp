/*
 * Builds keyframe curves and evaluates them at a time. The constructor and AddKey both keep the
 * keys sorted by time, which the binary search in Evaluate depends on. Evaluate first brings an
 * outside time into range through WrapTime, then finds the two keys around it and blends them with
 * Hermite.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // The slope is value per unit of time: (1, 2) to (3, 6) gives 4 / 2 = 2. Equal times would
  // divide by zero, so they get a flat slope.
  float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({Keyframe(t0, v), Keyframe(t1, v)});
}

int AnimationCurve::AddKey(Keyframe k) {
  // A key with the time of existing ones goes after them, as in the constructor's stable sort; the
  // returned index is its place in the sorted list.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                             [](float t, const Keyframe& key) { return t < key.time; });
  return static_cast<int>(keys_.insert(it, k) - keys_.begin());
}

namespace {
float Hermite(const Keyframe& a, const Keyframe& b, float t) {
  float dt = b.time - a.time;
  if (dt <= 0) return a.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes over time, but s runs from 0 to 1, so they are scaled by the segment's
  // length. With flat tangents from 0 to 1, s = 0.25 gives h01 = 0.15625.
  float m0 = a.outTangent * dt, m1 = b.inTangent * dt;
  if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;  // stepped keys
  return h00 * a.value + h10 * m0 + h01 * b.value + h11 * m1;
}

// Maps a time outside [start, end] into it according to the wrap mode.
float WrapTime(float t, float start, float end, WrapMode mode, bool& hold) {
  float len = end - start;
  hold = false;
  switch (mode) {
    case WrapMode::Loop: return len > 0 ? start + Mathf::Repeat(t - start, len) : start;
    case WrapMode::PingPong: return len > 0 ? start + Mathf::PingPong(t - start, len) : start;
    case WrapMode::Once:
    case WrapMode::Clamp:
    case WrapMode::ClampForever: hold = true; return std::clamp(t, start, end);
  }
  return t;
}
}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1) return keys_[0].value;
  float start = keys_.front().time, end = keys_.back().time;
  if (time < start || time > end) {
    bool hold;
    time = WrapTime(time, start, end, time < start ? preWrapMode : postWrapMode, hold);
    // A held time was clamped to one end, so the end key's value is returned without
    // interpolating.
    if (hold) return time <= start ? keys_.front().value : keys_.back().value;
  }
  // Finds the first key strictly later than time, so a time exactly on a key starts the segment
  // after it; a stepped key therefore takes effect at its own time.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& key) { return t < key.time; });
  if (it == keys_.begin()) return keys_.front().value;
  if (it == keys_.end()) return keys_.back().value;
  return Hermite(*(it - 1), *it, time);
}

}  // namespace engine
