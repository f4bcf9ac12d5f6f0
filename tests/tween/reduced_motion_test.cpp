// Reduced motion: what a tween moves arrives at once, its callbacks still run, loops that never
// end stay at their start, and the time of waits (delays, intervals, delayed calls, tweens that
// keep their duration) is left alone.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Motion.h"
#include "tests/tween/TweenTestSupport.h"

using namespace engine;
using tween_test::ExpectNear;

namespace {

struct Reduced : tween_test::World {
  Reduced() { Motion::SetReduced(true); }
};

TEST(ReducedMotion, AMoveArrivesInItsFirstFrameWithItsCallbacksInOrder) {
  Reduced w;
  Transform* t = w.Make("Item", {0, 0, 0});
  std::string order;
  Tweens::Move(t, {10, 5, 0}, 0.8f).SetEase(Ease::OutBack).OnStart([&] { order += "s"; }).OnComplete([&] {
    order += "c";
  });
  // A sequence's tweens and callbacks all play, in their order, in one frame.
  Transform* u = w.Make("Other", {0, 0, 0});
  Tweens::Sequence()
      .Append(Tweens::Scale(u, 2.0f, 0.3f))
      .AppendCallback([&] { order += "1"; })
      .Append(Tweens::Move(u, {3, 0, 0}, 0.5f))
      .OnComplete([&] { order += "2"; });
  w.Step();
  ExpectNear(t->position(), {10, 5, 0});
  ExpectNear(u->localScale(), {2, 2, 2});
  ExpectNear(u->position(), {3, 0, 0});
  EXPECT_EQ(order, "sc12");
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(ReducedMotion, EndlessLoopsRestAtTheirStartAndEndQuietly) {
  Reduced w;
  Transform* pulse = w.Make("Pulse");
  Transform* bob = w.Make("Bob", {1, 1, 0});
  int steps = 0;
  Tweens::Sequence()
      .Append(Tweens::Scale(pulse, 1.2f, 0.4f))
      .Append(Tweens::Scale(pulse, 1.0f, 0.4f))
      .SetLoops(-1)
      .OnStepComplete([&] { ++steps; });
  Tweens::Move(bob, {1, 3, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo);
  w.Steps(10);
  ExpectNear(pulse->localScale(), {1, 1, 1});
  ExpectNear(bob->position(), {1, 1, 0});
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(ReducedMotion, SwitchedOnMidLoopTheLoopGoesBackToItsStart) {
  tween_test::World w;
  Transform* pulse = w.Make("Pulse");
  Tweens::Sequence().Append(Tweens::Scale(pulse, 1.5f, 0.5f)).Append(Tweens::Scale(pulse, 1.0f, 0.5f)).SetLoops(-1);
  w.Seconds(0.75f);
  EXPECT_GT(pulse->localScale().x, 1.1f);
  Motion::SetReduced(true);
  w.Step();
  ExpectNear(pulse->localScale(), {1, 1, 1});
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(ReducedMotion, WaitsKeepTheirTime) {
  Reduced w;
  Transform* toast = w.Make("Toast");
  toast->SetLocalScale({0, 0, 0});
  std::string seen;
  // A bubble pops in, stays to be read, and goes.
  Tweens::Sequence()
      .Append(Tweens::Scale(toast, 1.0f, 0.2f))
      .AppendInterval(1.0f)
      .Append(Tweens::Scale(toast, 0.0f, 0.2f))
      .OnComplete([&] { seen += "gone "; });
  Tweens::DelayedCall(0.5f, [&] { seen += "call "; });
  Tweens::Move(w.Make("Late"), {4, 0, 0}, 0.3f).SetDelay(0.25f).OnComplete([&] { seen += "late "; });
  // A press that must be held: a timer, not a motion.
  float held = 0;
  Tweens::Value(0, 1, 0.75f, [&](float v) { held = v; }).KeepDuration().OnComplete([&] { seen += "held "; });

  w.Step();
  ExpectNear(toast->localScale(), {1, 1, 1});
  EXPECT_LT(held, 0.1f);
  w.Seconds(0.25f);
  EXPECT_EQ(seen, "late ");
  w.Seconds(0.25f);
  EXPECT_EQ(seen, "late call ");
  w.Seconds(0.25f);
  EXPECT_EQ(seen, "late call held ");
  ExpectNear(toast->localScale(), {1, 1, 1});
  w.Seconds(0.3f);
  EXPECT_EQ(seen, "late call held gone ");
  ExpectNear(toast->localScale(), {0, 0, 0});
}

TEST(ReducedMotion, OffByDefaultAndPerEngine) {
  {
    tween_test::World w;
    EXPECT_FALSE(Motion::Reduced());
    Motion::SetReduced(true);
    EXPECT_TRUE(Motion::Reduced());
  }
  tween_test::World next;
  EXPECT_FALSE(Motion::Reduced());
  Transform* t = next.Make("Item");
  Tweens::Move(t, {8, 0, 0}, 0.5f);
  next.Seconds(0.25f);
  EXPECT_GT(t->position().x, 0.5f);
  EXPECT_LT(t->position().x, 7.5f);
}

}  // namespace
