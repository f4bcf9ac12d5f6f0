#pragma once
// Easing curves: map the normalised time of a tween (0..1) to its progress (0 at the start, 1 at
// the end; back, elastic and bounce eases overshoot in between).
#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The ease used by tweens that name none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Progress of `ease` at normalised time t (0..1). Every ease gives exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

/// The ease's name as written in code ("OutQuad"); "Unknown" for a value out of range.
std::string_view EaseName(Ease ease);
/// The ease of a name, ignoring case and any '-' or '_' ("out-quad", "OutQuad"); Linear with a
/// warning in the log for a name that is no ease.
Ease EaseFromName(std::string_view name);

}  // namespace engine
