/*
 * Computes the progress of an ease from normalised time with one switch over closed formulas. In
 * curves start slowly, Out curves mirror them, and InOut curves join two half-size pieces at t =
 * 0.5, where both must give 0.5. Bounce eases all reuse a single helper.
 */
#pragma once
// The easing formulas, inline so that the tween update loop can evaluate them without a call.
// These are Robert Penner's curves with his usual constants (back overshoot 1.70158, elastic
// period 0.3 of the span); the end points are pinned so that
// a finished tween lands exactly on its end value.
#include <cmath>

#include "engine/tween/Ease.h"

namespace engine::tween_detail {

inline constexpr float kPi = 3.14159265358979323846f;

// Four parabolas that meet at height 1. Since n equals d * d, the first reaches 1 at t = 1 / d;
// the second, centred on 1.5 / d, gives 0.25 + 0.75 = 1 at both its ends. Changing n, d or an
// offset alone breaks the joins.
inline float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

[[gnu::always_inline]] inline float EaseEval(Ease ease, float t) {
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
  constexpr float c4 = 2.0f * kPi / 3.0f, c5 = 2.0f * kPi / 4.5f;
  // Needed because some formulas miss their ends: InExpo would give 2^-10 at 0, not 0. Times
  // outside 0..1 are clamped too.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    // The factor 2 brings the first half to 0.5 at t = 0.5; higher powers need 4, 8 and 16. In the
    // second half u falls from 1 to 0, so t = 0.75 gives u = 0.5 and 0.875.
    case Ease::InOutQuad: {
      if (t < 0.5f) return 2.0f * t * t;
      float u = 2.0f - 2.0f * t;
      return 1.0f - u * u * 0.5f;
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 2.0f - 2.0f * t;
      return 1.0f - u * u * u * 0.5f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      float u = 1.0f - t;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      float u = 2.0f - 2.0f * t;
      return 1.0f - u * u * u * u * 0.5f;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = 1.0f - t;
      return 1.0f - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      float u = 2.0f - 2.0f * t;
      return 1.0f - u * u * u * u * u * 0.5f;
    }
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(10.0f - 20.0f * t)) * 0.5f;
    case Ease::InCirc: return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Ease::OutCirc: {
      float u = t - 1.0f;
      return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) {
        float u = 2.0f * t;
        return (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - u * u))) * 0.5f;
      }
      float u = 2.0f - 2.0f * t;
      return (std::sqrt(std::fmax(0.0f, 1.0f - u * u)) + 1.0f) * 0.5f;
    }
    // c3 - c1 is 1, so the curve ends at 1; it stays below 0 until t = c1 / c3, about 0.63.
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((c2 + 1.0f) * u - c2) * 0.5f;
      }
      float u = 2.0f * t - 2.0f;
      return (u * u * ((c2 + 1.0f) * u + c2) + 2.0f) * 0.5f;
    }
    // The phase makes the sine -1 at t = 1, so the curve arrives at 1.
    case Ease::InElastic: return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c4);
    case Ease::OutElastic: return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c4) + 1.0f;
    // At t = 0.5 the sine is -1 in both branches, which gives 0.5 from either side.
    case Ease::InOutElastic:
      if (t < 0.5f) return -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) * 0.5f;
      return std::exp2(10.0f - 20.0f * t) * std::sin((20.0f * t - 11.125f) * c5) * 0.5f + 1.0f;
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      // Each half rescales t to 0..1 for the helper: t = 0.25 gives OutBounce(0.5) = 0.765625,
      // hence about 0.117.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  // Reached only by a value outside the enum, which then eases linearly.
  return t;
}

}  // namespace engine::tween_detail
