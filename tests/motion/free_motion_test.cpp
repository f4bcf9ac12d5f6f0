// Components that keep their own clocks: flicker, float, drift, orbit, shake, squash and pulse.
#include "Scripts/FakePakage/ConstantBehaviours/ConstantFlickering.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantFloating.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantFloatingAdvanced.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantMoving.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantOrbit.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantShaking.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantSquash.h"
#include "Scripts/FakePakage/ConstantBehaviours/LookRotation.h"
#include "Scripts/SinScale.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/motion/MotionFixture.h"

using namespace engine;
using motion_test::ExpectNear;
using motion_test::kPi;

namespace {

// The expected alphas are worked out from this curve. It hides the engine's Ease in plain calls,
// but a name before :: skips functions, so Ease::Linear further down still finds the engine's.
float Ease(float t) { return AnimationCurve::EaseInOut().Evaluate(t); }

TEST(ConstantFlickering, FollowsTheCurveOverOneCycleAndJumpsBack) {
  motion_test::World w;
  GameObject* go = GameObject::Create<RectTransform>("star");
  CanvasGroup* group = go->AddComponent<CanvasGroup>();
  // No canvasGroup is assigned, so the component has to find the one on its own object.
  go->AddComponent<ConstantFlickering>([](ConstantFlickering& f) {
    f.startAlpha = 0.2f;
    f.endAlpha = 1;
  });
  struct Mark {
    float at, cyclePlace;
  } marks[] = {{0.5f, 0.25f}, {1, 0.5f}, {1.5f, 0.75f}, {2.25f, 0.125f}};  // a 2 s cycle
  float elapsed = 0;
  for (const Mark& m : marks) {
    // Marks are counted from the start, so only the difference is run. At 2.25 s one whole 2 s
    // cycle is over and 0.25 s of the next has passed: place 0.125.
    w.Seconds(m.at - elapsed);
    elapsed = m.at;
    EXPECT_NEAR(group->alpha(), 0.2f + 0.8f * Ease(m.cyclePlace), 1e-4f) << "at " << m.at << " s";
  }
}

TEST(ConstantFlickering, SetFalseRewindsOnlyWithResetOnDisable) {
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset on disable" : "no reset on disable");
    motion_test::World w;
    GameObject* go = GameObject::Create<RectTransform>("star");
    CanvasGroup* group = go->AddComponent<CanvasGroup>();
    auto* f = go->AddComponent<ConstantFlickering>([&](ConstantFlickering& c) {
      c.canvasGroup = group;
      c.startAlpha = 0.3f;
      c.resetOnDisable = reset;
    });
    w.Seconds(1);
    float before = group->alpha();
    f->Set(false);
    EXPECT_FALSE(f->enabled());
    // The clock counts in cycles, not seconds: after 1 s of a 2 s cycle it reads 0.5. Without the
    // reset flag, both it and the alpha stay where they stopped.
    EXPECT_FLOAT_EQ(f->time, reset ? 0 : 0.5f);
    EXPECT_NEAR(group->alpha(), reset ? 0.3f : before, 1e-5f);
    // A further second while disabled shows that the alpha is no longer written, whichever flag
    // was used.
    w.Seconds(1);
    EXPECT_NEAR(group->alpha(), reset ? 0.3f : before, 1e-5f);
  }
}

TEST(ConstantFloating, SwingsHeightEachWayWithAPeriodOfTwoOverSpeed) {
  for (bool horizontal : {false, true}) {
    motion_test::World w;
    GameObject* go = w.Make("cloud", {3, 4, 1});
    go->AddComponent<ConstantFloating>([&](ConstantFloating& f) {
      f.height = 2;
      f.horizontal = horizontal;
      // The extra offset is added to the starting position, so z rests at 1 + 0.5 = 1.5 whichever
      // way the cloud swings.
      f.extraOffset = {0, 0, 0.5f};
    });
    auto at = [&](float s) { return horizontal ? Vector3{3 + s, 4, 1.5f} : Vector3{3, 4 + s, 1.5f}; };
    w.Seconds(0.5f);
    ExpectNear(go->transform()->localPosition(), at(2));
    w.Seconds(1);
    ExpectNear(go->transform()->localPosition(), at(-2));
    w.Seconds(0.5f);
    ExpectNear(go->transform()->localPosition(), at(0));
    // The clock now stands at 22.5 s, which is eleven periods of 2 s and a quarter, so the cloud
    // is at its peak again. The wider tolerance allows for float error built up on the way.
    w.Seconds(20.5f);  // many periods later, still on the same swing
    ExpectNear(go->transform()->localPosition(), at(2), 1e-3f);
  }
}

TEST(ConstantFloating, EnablingRestartsTheSwing) {
  motion_test::World w;
  GameObject* go = w.Make("cloud");
  auto* f = go->AddComponent<ConstantFloating>([](ConstantFloating& c) { c.speed = 0.5f; });
  w.Seconds(0.5f);
  f->SetEnabled(false);
  f->SetEnabled(true);
  // The quarter swing ends at the peak, 1. Had the first 0.5 s been kept, the clock would stand at
  // 1.5 s and the height near 0.71.
  w.Seconds(1);  // a quarter of a 4 s swing from the start, not from where it stopped
  ExpectNear(go->transform()->localPosition(), {0, 1, 0});
}

TEST(ConstantFloatingAdvanced, SineModeMovesEveryAxisOnTheXClock) {
  motion_test::World w;
  GameObject* go = w.Make("float", {5, 5, 5});
  auto* f = go->AddComponent<ConstantFloatingAdvanced>([](ConstantFloatingAdvanced& c) {
    c.magnitude = {1, 2, 3};
    c.speed = {2, 7, 9};  // only x matters
    c.timeOffset = {0.5f, 0.33f, 0.66f};
  });
  // The component writes its position outright, so the starting place must be stored as the offset
  // before frames run, or the object would leave it.
  f->SetLocalPositionAsOffset();
  ExpectNear(f->positionOffset, {5, 5, 5});
  w.Seconds(0.5f);
  // The x clock reads 0.5 s * 2 = 1. The x time offset of 0.5 is added to the position on all
  // three axes and isn't part of the sine's argument. The y and z clocks do advance, to 3.5 and
  // 4.5, but don't affect this mode.
  float s = std::sin(1.0f);
  ExpectNear(go->transform()->localPosition(), {5 + 0.5f + s, 5 + 0.5f + 2 * s, 5 + 0.5f + 3 * s});
  ExpectNear(f->clocks(), {1, 3.5f, 4.5f});
}

TEST(ConstantFloatingAdvanced, NoiseWandersBetweenOffsetAndOffsetPlusMagnitude) {
  motion_test::World w;
  GameObject* go = w.Make("float");
  go->AddComponent<ConstantFloatingAdvanced>([](ConstantFloatingAdvanced& c) {
    c.useRandomNoise = true;
    c.positionOffset = {1, 2, 3};
    c.magnitude = {4, 2, 1};
    c.speed = {1.3f, 0.7f, 2.1f};
  });
  // The limits start far outside the range, so the first sample replaces both. Noise from 0 to 1
  // keeps x within 1 to 1 + 4 = 5, y within 2 to 4 and z within 3 to 4.
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (int i = 0; i < 600; ++i) {
    w.Step();
    Vector3 p = go->transform()->localPosition();
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  EXPECT_GE(lo.x, 1);
  EXPECT_LE(hi.x, 5);
  EXPECT_GE(lo.y, 2);
  EXPECT_LE(hi.y, 4);
  EXPECT_GE(lo.z, 3);
  EXPECT_LE(hi.z, 4);
  EXPECT_GT(hi.x - lo.x, 0.5f);  // it does wander
  EXPECT_GT(hi.y - lo.y, 0.2f);
}

// The drift is 10 units a frame and ignores the frame's length, so one second gives 300 units at
// 30 frames and 600 at 60. Scaling it by dt would change how existing movers behave.
TEST(ConstantMoving, StepsPerFrameSoSpeedFollowsTheFrameRate) {
  struct Case {
    float fps;
    bool vertical;
    Vector3 after1s;
  } cases[] = {{30, false, {300, 0, 0}}, {60, false, {600, 0, 0}}, {60, true, {0, 600, 0}}};
  for (const Case& c : cases) {
    motion_test::World w;
    w.dt = 1.0f / c.fps;
    GameObject* go = w.Make("drift");
    go->AddComponent<ConstantMoving>([&](ConstantMoving& m) { m.vertical = c.vertical; });
    w.Steps(static_cast<int>(c.fps));
    ExpectNear(go->transform()->position(), c.after1s, 1e-2f);
  }
}

TEST(LookRotation, TurnsForwardOntoTheDirection) {
  // Straight up and straight down are the awkward cases: the direction is parallel to the usual up
  // axis, which then can't fix the roll. (0, 0, -1) is a half turn.
  Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {0, 1, 0}, {0, -1, 0}, {-3, 0, 0.5f}};
  for (Vector3 d : dirs) {
    SCOPED_TRACE(testing::Message() << "direction (" << d.x << ", " << d.y << ", " << d.z << ")");
    Quaternion q = LookRotation(d);
    ExpectNear(q * Vector3::forward(), d.normalized(), 1e-4f);
    EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), d.normalized()), 0, 1e-4f);  // a true rotation
  }
  // A zero vector has no direction to normalise, so it must give the identity rotation rather than
  // NaNs.
  EXPECT_EQ(LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(ConstantOrbit, CirclesTheTargetAtTheRadiusOncePerTwoPi) {
  motion_test::World w;
  GameObject* target = w.Make("sun", {10, 20, 0});
  GameObject* go = w.Make("planet");
  auto* orbit = go->AddComponent<ConstantOrbit>([&](ConstantOrbit& o) {
    o.useRandomOffset = false;
    o.targetTransform = target->transform();
    o.axisMultiplier = {1, 1, 0};
    o.radius = 2;
    // A phase of π/2 on y turns its sine into a cosine, so x and y together trace a circle, while
    // the zero z multiplier keeps it flat.
    o.offset = {0, kPi / 2, 0};
  });
  // The step at creation already places it.
  float t0 = orbit->t;
  ExpectNear(go->transform()->position(), Vector3{10 + 2 * std::sin(t0), 20 + 2 * std::cos(t0), 0}, 1e-4f);
  for (int i = 0; i < 100; ++i) {
    Vector3 before = go->transform()->position();
    w.Step();
    Vector3 p = go->transform()->position();
    Vector3 v = p - target->transform()->position();
    EXPECT_NEAR(v.magnitude(), 2, 1e-4f);
    ExpectNear(v, {2 * std::sin(orbit->t), 2 * std::cos(orbit->t), 0}, 1e-4f);
    // Faces the point below its swing, seen from where it stood before the step.
    Vector3 look = Vector3{v.x, 0, 0} - before;
    // A nearly zero vector has no usable direction, so such a frame is left out of the facing
    // check.
    if (look.sqrMagnitude() > 1e-6f)
      ExpectNear(go->transform()->rotation() * Vector3::forward(), look.normalized(), 1e-3f);
  }
  // Enabling restarts the clock; 2π later it is back where it started.
  orbit->SetEnabled(false);
  orbit->SetEnabled(true);
  EXPECT_FLOAT_EQ(orbit->t, 0);
  // One frame now covers 1/256 of a turn, so 256 frames end at 2π, where the sine is 0 and the
  // cosine 1: (10, 20 + 2).
  w.dt = 2 * kPi / 256;
  w.Steps(256);
  ExpectNear(go->transform()->position(), {10, 22, 0}, 1e-3f);
}

TEST(ConstantOrbit, StaysPutUntilAnAxisIsSetAndRandomPhasesLieInZeroToPi) {
  motion_test::World w;
  Random::InitState(7);
  GameObject* go = w.Make("still", {1, 1, 1});
  // No axis is set, so the radius and random phases add nothing and the object sits on
  // targetPosition, which serves when there is no target transform.
  auto* orbit = go->AddComponent<ConstantOrbit>([](ConstantOrbit& o) { o.targetPosition = {4, 5, 6}; });
  for (float c : {orbit->offset.x, orbit->offset.y, orbit->offset.z}) {
    EXPECT_GE(c, 0);
    EXPECT_LE(c, kPi);
  }
  w.Steps(10);
  ExpectNear(go->transform()->position(), {4, 5, 6});  // on the target, never turned
  EXPECT_EQ(go->transform()->rotation(), Quaternion::identity());
}

// The value falls from 1 at time 0 to 0 at time 1, so on a repeating curve it is 1 minus the
// fraction of the time.
AnimationCurve Wave() { return AnimationCurve::Linear(0, 1, 1, 0); }  // a decaying kick, repeated

TEST(ConstantShaking, FollowsLoopingCurvesAndReturnsToRestOnReset) {
  motion_test::World w;
  GameObject* parent = w.Make("parent", {100, 0, 0});
  GameObject* go = GameObject::Create("shaker", parent->transform());
  auto* shake = go->AddComponent<ConstantShaking>([](ConstantShaking& s) {
    s.xCurve = Wave();
    s.yCurve = Wave();
    s.speed = {1, 2, 0};
    // Only x starts part-way: 2 * (1 - 0.5) = 1, while y starts at its full 3. The parent stands
    // at x = 100 to show that the shake is written in local space.
    s.startOffset = {0.5f, 0, 0};
    s.magnitude = {2, 3, 1};
  });
  // Enabled at creation: back to the curves at the start offsets.
  ExpectNear(go->transform()->localPosition(), {1, 3, 0});
  w.Seconds(0.25f);
  float t = shake->clock() - motion_test::kFrame;  // the position shows the clock before its last growth
  ExpectNear(go->transform()->localPosition(), {2 * (1 - (0.5f + t)), 3 * (1 - 2 * t), 0});
  w.Seconds(1);  // past the last key: the curves repeat
  t = shake->clock() - motion_test::kFrame;
  // Taking off the whole part mirrors the repeat: a curve time of 1.75 reads as 0.75, giving 2 *
  // 0.25 = 0.5. The y curve runs twice as fast and wraps separately.
  float x = 0.5f + t, y = 2 * t;
  ExpectNear(go->transform()->localPosition(), {2 * (1 - (x - std::floor(x))), 3 * (1 - (y - std::floor(y))), 0},
             1e-3f);

  // Switching off puts the object at the curves' starting values, (1, 3, 0), not at the local
  // origin.
  shake->Set(false);
  EXPECT_FALSE(shake->enabled());
  ExpectNear(go->transform()->localPosition(), {1, 3, 0});
  w.Seconds(0.5f);
  ExpectNear(go->transform()->localPosition(), {1, 3, 0});
}

TEST(ConstantShaking, SetToTheSameStateDoesNothingAndResetFlagsAreHonoured) {
  motion_test::World w;
  GameObject* go = w.Make("shaker");
  auto* shake = go->AddComponent<ConstantShaking>([](ConstantShaking& s) {
    s.xCurve = Wave();
    s.resetOnDisable = false;
  });
  w.Seconds(0.5f);
  float clock = shake->clock();
  Vector3 pos = go->transform()->localPosition();
  // It is already on, so this must not count as a fresh enable; a reset here would throw the
  // running clock back.
  shake->Set(true);
  EXPECT_FLOAT_EQ(shake->clock(), clock);
  shake->Set(false);  // no reset when switched off
  EXPECT_FLOAT_EQ(shake->clock(), clock);
  ExpectNear(go->transform()->localPosition(), pos);
  shake->Set(true);  // reset on enable
  // The x curve starts again at its full value of 1; the axes without a curve add nothing.
  ExpectNear(go->transform()->localPosition(), {1, 0, 0});
}

TEST(ConstantSquash, WiderIsFlatterAndDeactivateRestoresTheShape) {
  motion_test::World w;
  GameObject* go = w.Make("hero");
  go->transform()->SetLocalScale({1, 1, 3});
  auto* sq = go->AddComponent<ConstantSquash>([](ConstantSquash& s) {
    // A constant curve gives the same squash at whatever random phase the clock starts: 0.5 * 0.2
    // = 0.1, taken from x and added to y, with z untouched.
    s.squashCurve = AnimationCurve::Constant(0, 1, 0.5f);
    s.scale = 0.2f;
    s.cycleMultiplier = 1;
  });
  w.Step();
  ExpectNear(go->transform()->localScale(), {0.9f, 1.1f, 3});
  // Deactivate zeroes the clock and restores the scale but leaves the component enabled, so its
  // own paused state has to stop later frames from squashing.
  sq->Deactivate();
  EXPECT_FLOAT_EQ(sq->clock(), 0);
  ExpectNear(go->transform()->localScale(), {1, 1, 3});
  w.Steps(5);  // paused, yet still enabled
  EXPECT_TRUE(sq->enabled());
  ExpectNear(go->transform()->localScale(), {1, 1, 3});
  sq->Activate();
  w.Step();
  ExpectNear(go->transform()->localScale(), {0.9f, 1.1f, 3});
}

TEST(ConstantSquash, StartsAtARandomPhaseAndFollowsItsCurve) {
  motion_test::World w;
  // A fixed seed makes the two random phases repeatable, so the check that they differ can't fail
  // by chance.
  Random::InitState(11);
  auto make = [&] {
    return w.Make("hero")->AddComponent<ConstantSquash>([](ConstantSquash& s) {
      s.squashCurve = AnimationCurve::Linear(0, 0, 10, 1);
      s.scale = 1;
      s.cycleMultiplier = 2;
    });
  };
  ConstantSquash* a = make();
  ConstantSquash* b = make();
  EXPECT_NE(a->clock(), b->clock());
  for (ConstantSquash* s : {a, b}) {
    EXPECT_GE(s->clock(), 0);
    EXPECT_LE(s->clock(), 1);
  }
  float start = a->clock();
  w.Seconds(1);
  // The multiplier of 2 makes the clock gain 2 in a second. It started within 0 to 1, so it is at
  // most about 3, well short of the curve's end at 10, and the curve's value is simply clock / 10.
  EXPECT_NEAR(a->clock(), start + 2, 1e-4f);
  float v = a->clock() / 10;
  ExpectNear(a->transform()->localScale(), {1 - v, 1 + v, 1});
}

TEST(SinScale, PulsesOutInOneSecondAndBackInOneAtSpeedTwo) {
  motion_test::World w;
  GameObject* go = w.Make("play");
  go->transform()->SetLocalScale({2, 2, 2});
  auto* pulse = go->AddComponent<SinScale>([](SinScale& s) {
    s.speed = 2;
    // This is the scale to reach, not a factor on the resting 2: the pulse peaks at 3, not 6.
    s.scale = 3;
    s.ease = Ease::Linear;
  });
  pulse->Play();
  struct Mark {
    float at, scale;
  } marks[] = {{0.5f, 2.5f}, {1, 3}, {1.5f, 2.5f}, {2, 2}, {3, 3}};  // then again
  float elapsed = 0;
  for (const Mark& m : marks) {
    w.Seconds(m.at - elapsed);
    elapsed = m.at;
    EXPECT_NEAR(go->transform()->localScale().x, m.scale, 1e-3f) << "at " << m.at << " s";
  }
  w.Seconds(0.25f);
  // At 3.25 s the scale is on its way back, near 2.75, so returning to 2 has to come from Stop
  // itself.
  pulse->Stop();  // mid-pulse: snaps back to the rest scale and stays
  ExpectNear(go->transform()->localScale(), {2, 2, 2});
  w.Seconds(1);
  ExpectNear(go->transform()->localScale(), {2, 2, 2});
  // A tween left running would go on writing the scale after Stop, so none may remain on the
  // transform.
  EXPECT_FALSE(Tweens::IsTweening(go->transform()));
}

}  // namespace
