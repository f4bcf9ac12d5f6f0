/*
 * Checks the curve, gradient, matrix, random, noise, format and colour helpers against values that
 * can be worked out by hand. No world or engine is built, so a failure points at the helper
 * itself. The last test seeds the shared random generator before it compares draws, so its outcome
 * does not hang on what ran earlier.
 */
#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Random.h"

using namespace engine;

TEST(AnimationCurve, EaseInOutAndWrapModes) {
  AnimationCurve c = AnimationCurve::EaseInOut();
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
  EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-5);  // 3t^2 - 2t^3

  struct Case {
    WrapMode mode;
    float t;
    float expected;
  };
  // Time 1.25 loops to 0.25, where 3 * 0.0625 - 2 * 0.015625 = 0.15625, while ping-pong runs it
  // back to 0.75 and gives 0.84375. Time -0.75 also loops to 0.25, so wrapping a negative time
  // must go upwards and not mirror it.
  for (const Case& k : {Case{WrapMode::Clamp, 1.5f, 1.0f}, Case{WrapMode::ClampForever, 7.0f, 1.0f},
                        Case{WrapMode::Once, 1.25f, 1.0f}, Case{WrapMode::Loop, 1.25f, 0.15625f},
                        Case{WrapMode::PingPong, 1.25f, 0.84375f}, Case{WrapMode::Loop, -0.75f, 0.15625f}}) {
    AnimationCurve w = AnimationCurve::EaseInOut();
    w.preWrapMode = w.postWrapMode = k.mode;
    EXPECT_NEAR(w.Evaluate(k.t), k.expected, 1e-5) << static_cast<int>(k.mode) << " at " << k.t;
  }
  AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_NEAR(lin.Evaluate(1), 2.0f, 1e-5);
}

TEST(Gradient, BlendsColourAndAlphaKeys) {
  Gradient g({{Color::red(), 0}, {Color::blue(), 1}}, {{1, 0}, {0, 1}});
  Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-5);
  EXPECT_NEAR(mid.b, 0.5f, 1e-5);
  EXPECT_NEAR(mid.a, 0.5f, 1e-5);
  // A time before the first key holds that key's colour and alpha: opaque red.
  EXPECT_EQ(g.Evaluate(-1), Color(1, 0, 0, 1));
}

TEST(MathBasics, MatrixInverseRandomNoiseAndFormat) {
  Matrix4x4 m = Matrix4x4::TRS({3, 4, 5}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  Vector3 p{1, 2, 3};
  // The scale differs per axis and is mixed with a rotation, so a transposed rotation would not do
  // as the inverse.
  Vector3 back = m.inverse().MultiplyPoint(m.MultiplyPoint(p));
  EXPECT_NEAR(back.x, 1, 1e-4);
  EXPECT_NEAR(back.y, 2, 1e-4);
  EXPECT_NEAR(back.z, 3, 1e-4);

  Random::InitState(42);
  int a = Random::Range(0, 10);
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 10), a);
  for (int i = 0; i < 1000; ++i) {
    // The integer range leaves out its upper bound, while the float range below accepts both ends.
    int r = Random::Range(3, 5);
    EXPECT_TRUE(r == 3 || r == 4);
    float f = Random::Range(-1.0f, 1.0f);
    EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
    float n = Noise::PerlinNoise(i * 0.37f, i * 0.11f);
    EXPECT_TRUE(n >= 0.0f && n <= 1.0f);
  }
  // An empty integer range gives its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);

  EXPECT_EQ(Format("Stage: (i[{0}] Count[{1}])", 2, 5), "Stage: (i[2] Count[5])");
  EXPECT_EQ(Format("x [{0}] {1}", true, "s"), "x [True] s");
  // The middle pair, 80 in hexadecimal, is the green byte 128.
  EXPECT_EQ(Color::FromHex("#FF8000")->g, 128 / 255.0f);
  EXPECT_FALSE(Color::FromHex("#12345").has_value());
}
