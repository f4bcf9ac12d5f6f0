/*
 * Checks the easing curves against a table of hand-worked midpoints, the lookup of eases by name,
 * and how tweens and sequences pick their ease. The table drives the curve test directly through
 * Evaluate, while the last test plays tweens on a stepped world and compares them with the same
 * function.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "tests/tween/TweenTestSupport.h"

using namespace engine;

namespace {
struct EaseCase {
  Ease ease;
  float half;  // the value at t = 0.5, worked out by hand from the curve's formula
};

// In and Out rows of a family mirror each other, so their halves add up to 1 (InQuad 0.25, OutQuad
// 0.75), and the InOut rows meet at 0.5. Order is free, since each row names its ease.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 1.0f - std::sqrt(0.5f)},  // 1 - cos(pi/4)
    {Ease::OutSine, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},
    {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},
    {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},
    {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},  // 2^-5
    {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 1.0f - std::sqrt(0.75f)},
    {Ease::OutCirc, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.5f},
    {Ease::InBack, 2.70158f * 0.125f - 1.70158f * 0.25f},  // (c+1) t^3 - c t^2
    {Ease::OutBack, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},
    {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f},  // -2^-5 sin(-23 pi / 6)
    {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},
    {Ease::OutBounce, 0.765625f},  // 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
    {Ease::InOutBounce, 0.5f},
};
}  // namespace

TEST(Eases, EveryCurveAtZeroHalfAndOne) {
  // Raising kEaseCount without adding a row stops the build. Only the number is compared, so list
  // each ease once.
  static_assert(std::size(kCases) == kEaseCount, "one row per ease");
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    // The ends are compared exactly, without the tolerance of the midpoint, because a finished
    // tween must land on its end value.
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
  }
}

TEST(Eases, NamesRoundTripAndUnknownFallsBackToLinear) {
  for (int i = 0; i < kEaseCount; ++i) EXPECT_EQ(EaseFromName(EaseName(static_cast<Ease>(i))), static_cast<Ease>(i));
  EXPECT_EQ(EaseFromName("in-out-cubic"), Ease::InOutCubic);
  EXPECT_EQ(EaseFromName("out_bounce"), Ease::OutBounce);
  // The capture has to exist before the lookup that warns.
  LogCapture log;
  EXPECT_EQ(EaseFromName("wobbly"), Ease::Linear);
  EXPECT_TRUE(log.Contains("unknown ease \"wobbly\"", LogLevel::Warning));
}

TEST(Eases, TweenWithoutEaseUsesOutQuadAndCurveEaseFollowsTheCurve) {
  tween_test::World w;
  float plain = 0, curved = 0, sequenced = 0;
  // Going from 0 to 1 in one second makes the value equal to the eased progress.
  Tweens::To([&] { return plain; }, [&](float v) { plain = v; }, 1.0f, 1.0f);
  // A curve that holds still for the first half and then rises linearly.
  AnimationCurve late({Keyframe(0, 0), Keyframe(0.5f, 0, 0, 2), Keyframe(1, 1, 2, 0)});
  Tweens::To([&] { return curved; }, [&](float v) { curved = v; }, 1.0f, 1.0f).SetEase(late);
  // A sequence runs linearly unless given an ease, so its steps keep their own timing.
  Sequence s = Tweens::Sequence();
  // The step is linear itself, so any easing by the sequence would show: OutQuad would give 0.4375
  // at 0.25 s instead of 0.25.
  s.Append(Tweens::To([&] { return sequenced; }, [&](float v) { sequenced = v; }, 1.0f, 1.0f).SetEase(Ease::Linear));
  w.Seconds(0.25f);
  EXPECT_FLOAT_EQ(plain, Evaluate(Ease::OutQuad, 0.25f));
  EXPECT_FLOAT_EQ(curved, 0.0f);
  EXPECT_FLOAT_EQ(sequenced, 0.25f);
  w.Seconds(0.5f);
  EXPECT_FLOAT_EQ(plain, Evaluate(Ease::OutQuad, 0.75f));
  // At 0.75 s the curve is halfway up its rise: 2 * (0.75 - 0.5) = 0.5.
  EXPECT_NEAR(curved, 0.5f, 1e-5f);
  w.Seconds(0.25f);
  EXPECT_EQ(plain, 1.0f);
  EXPECT_EQ(curved, 1.0f);
}
