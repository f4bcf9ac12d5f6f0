// Timing, loops, ids, targets and lifetimes of single tweens and sequences.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/tween/TweenTestSupport.h"

using namespace engine;
using tween_test::ExpectNear;
using tween_test::kFrame;

namespace {
class Pulse : public Behaviour {
  ENGINE_COMPONENT(Pulse)
};

class Starter : public Behaviour {
  ENGINE_COMPONENT(Starter)
 public:
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};
}  // namespace

TEST(Tweens, TimeCountsFromTheFrameTheTweenIsMadeIn) {
  tween_test::World w;
  Transform* a = w.Make("A");
  Transform* b = w.Make("B");
  w.Seconds(0.5f);
  // Made between frames and made inside a frame's Update: both count from that game time.
  Tween between = Tweens::MoveX(a, 1.0f, 0.25f).SetEase(Ease::Linear);
  w.Step();
  EXPECT_FLOAT_EQ(a->position().x, 0.0625f);
  Tween inFrame;
  auto* starter = b->gameObject()->AddComponent<Starter>();
  w.Step();
  starter->onUpdate = [&] { inFrame = Tweens::MoveX(b, 1.0f, 0.25f).SetEase(Ease::Linear); };
  w.Step();
  EXPECT_FLOAT_EQ(b->position().x, 0.0f);  // made during this frame: nothing has elapsed yet
  w.Seconds(0.25f - kFrame);
  EXPECT_TRUE(inFrame.IsActive());
  w.Step();
  EXPECT_FALSE(inFrame.IsActive());
  EXPECT_EQ(b->position().x, 1.0f);
  EXPECT_FALSE(between.IsActive());
}

TEST(Tweens, DelayReadsStartValuesWhenTheTweenStarts) {
  tween_test::World w;
  Transform* t = w.Make("T");
  std::vector<std::string> events;
  Tween tw = Tweens::Move(t, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
    events.push_back("start at " + std::to_string(t->position().x));
  });
  w.Seconds(0.25f);
  t->SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  w.Seconds(0.25f - kFrame);
  EXPECT_TRUE(events.empty());
  w.Step();
  EXPECT_EQ(events, std::vector<std::string>{"start at 4.000000"});
  w.Seconds(0.5f);
  ExpectNear(t->position(), {7, 0, 0});
  EXPECT_FLOAT_EQ(tw.Elapsed(), 0.5f);
  EXPECT_FLOAT_EQ(tw.Duration(), 1.0f);
}

TEST(Tweens, LoopsRestartOrYoyoAndReportEachLoop) {
  struct Case {
    LoopType type;
    float endValue;
  };
  for (Case c : {Case{LoopType::Restart, 1.0f}, Case{LoopType::Yoyo, 0.0f}}) {
    SCOPED_TRACE(c.type == LoopType::Restart ? "restart" : "yoyo");
    tween_test::World w;
    float v = 0;
    int steps = 0, completes = 0, updates = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(4, c.type)
        .OnUpdate([&] { ++updates; })
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    w.Seconds(0.375f);
    EXPECT_EQ(steps, 1);
    EXPECT_FLOAT_EQ(v, 0.5f);  // half way back (yoyo), or half way again
    w.Seconds(0.125f - kFrame);
    EXPECT_FLOAT_EQ(v, c.type == LoopType::Yoyo ? 0.0625f : 0.9375f);
    w.Step();  // the third loop begins where the first did
    EXPECT_EQ(v, 0.0f);
    w.Seconds(0.5f);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 64);
    EXPECT_EQ(v, c.endValue);
    w.Seconds(0.5f);
    EXPECT_EQ(completes, 1);
  }
}

TEST(Tweens, GetterSetterTweensOfEveryValueTypeAndCallableKind) {
  tween_test::World w;
  // Small lambdas are kept inside the tween, larger ones and std::function go through
  // std::function: all read their start when they start and land exactly on the end.
  float f = 2;
  Vector2 v2{0, 4};
  Vector3 v3{1, 1, 1};
  Color c = Color::white();
  std::array<float, 8> ballast{};
  Tweens::To([&f] { return f; }, [&f](float x) { f = x; }, 4.0f, 0.5f).SetEase(Ease::Linear);
  Tweens::To([&v2, ballast] { return v2 + Vector2(ballast[0], 0); }, [&v2, ballast](Vector2 x) { v2 = x; },
             Vector2(2, 0), 0.5f)
      .SetEase(Ease::Linear);
  Tweens::To(std::function<Vector3()>([&v3] { return v3; }), std::function<void(Vector3)>([&v3](Vector3 x) { v3 = x; }),
             Vector3(3, 5, 1), 0.5f)
      .SetEase(Ease::Linear);
  Tweens::To([&c] { return c; }, [&c](Color x) { c = x; }, Color(1, 0, 0, 0), 0.5f).SetEase(Ease::Linear);
  w.Seconds(0.25f);
  EXPECT_FLOAT_EQ(f, 3);
  EXPECT_EQ(v2, Vector2(1, 2));
  EXPECT_EQ(v3, Vector3(2, 3, 1));
  EXPECT_EQ(c, Color(1, 0.5f, 0.5f, 0.5f));
  w.Seconds(0.25f);
  EXPECT_EQ(f, 4);
  EXPECT_EQ(v2, Vector2(2, 0));
  EXPECT_EQ(v3, Vector3(3, 5, 1));
  EXPECT_EQ(c, Color(1, 0, 0, 0));
}

TEST(Tweens, KillByIdReachesEveryTweenWithThatIdAndOnlyThose) {
  tween_test::World w;
  std::vector<Transform*> slots;
  int moved = 0;
  for (int i = 0; i < 3; ++i) {
    slots.push_back(w.Make("Slot"));
    Tweens::Move(slots.back(), {5, 0, 0}, 1.0f).SetId("Transition").OnComplete([&] { ++moved; });
    Tweens::Scale(slots.back(), 2.0f, 1.0f).SetId(std::string("Scale"));
  }
  Pulse* owner = slots[0]->gameObject()->AddComponent<Pulse>();
  Sequence pulse = Tweens::Sequence();
  pulse.Append(Tweens::ScaleY(slots[1], 3.0f, 0.5f)).SetLoops(-1).SetId(owner);
  Tween targeted = Tweens::Value(0, 1, 1, [](float) {}).SetTarget(owner);
  w.Seconds(0.5f);

  EXPECT_EQ(Tweens::Kill("Transition"), 3);
  EXPECT_EQ(Tweens::Kill("Transition"), 0);
  EXPECT_TRUE(Tweens::IsTweening("Scale"));
  const float x = slots[2]->position().x;
  // By object: the tweens filed under it and the tweens that target it; no other object's.
  EXPECT_EQ(Tweens::Kill(slots[2]->gameObject()->AddComponent<Pulse>()), 0);
  EXPECT_TRUE(Tweens::IsTweening(owner));
  EXPECT_EQ(Tweens::Kill(owner), 2);
  EXPECT_FALSE(pulse.IsActive());
  EXPECT_FALSE(targeted.IsActive());
  // With completion: jump to the end and report it.
  EXPECT_EQ(Tweens::Kill("Scale", true), 3);
  w.Seconds(1.0f);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(slots[2]->position().x, x);
  for (Transform* t : slots) ExpectNear(t->localScale(), {2, 2, 2}, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tweens, ACallbackMayReplaceTweensUnderItsOwnId) {
  tween_test::World w;
  Transform* bubble = w.Make("Bubble");
  int shown = 0;
  std::function<void()> show = [&] {
    Tweens::Kill("Toast");
    ++shown;
    Tweens::Scale(bubble, static_cast<float>(shown), 0.25f).SetId("Toast").OnComplete([&] {
      if (shown < 3) show();
    });
  };
  show();
  w.Seconds(1.0f);
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(bubble->localScale().x, 3.0f);
  EXPECT_FALSE(Tweens::IsTweening("Toast"));
}

TEST(Tweens, DestroyedTargetEndsItsTweensQuietly) {
  tween_test::World w;
  Transform* item = w.Make("Item");
  Transform* other = w.Make("Other");
  int completes = 0, updates = 0;
  Tween move = Tweens::Move(item, {4, 0, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
  Sequence seq = Tweens::Sequence();
  seq.Append(Tweens::Scale(item, 2.0f, 0.5f)).Append(Tweens::Scale(other, 2.0f, 0.5f));
  seq.OnComplete([&] { ++completes; });
  // A plain value tween given the object as its target stops with it too.
  float value = 0;
  Tween generic = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetTarget(item);
  w.Seconds(0.25f);
  Destroy(item->gameObject());
  w.Step();  // destroyed at the end of this frame
  const int updatesBefore = updates;
  const float valueBefore = value;
  w.Seconds(1.0f);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(value, valueBefore);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(generic.IsActive());
  ExpectNear(other->localScale(), {1, 1, 1});  // the sequence ended before reaching it
  move.SetEase(Ease::InBack).Kill();           // stale handles are harmless
}

TEST(Tweens, SequencePlacesStepsByAppendJoinInsertAndCallbacks) {
  tween_test::World w;
  std::vector<std::string> events;
  auto mark = [&](std::string what) { return [&events, what = std::move(what)] { events.push_back(what); }; };
  float a = 0, b = 0, c = 0;
  auto linear = [](float& v, float seconds) {
    return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, seconds).SetEase(Ease::Linear);
  };
  Sequence s = Tweens::Sequence();
  s.Append(linear(a, 0.5f).OnComplete(mark("a")));
  s.Join(linear(b, 0.25f).SetDelay(0.125f).OnComplete(mark("b")));  // starts with a, after its delay
  s.AppendCallback(mark("after a"));
  s.Insert(0.75f, linear(c, 0.25f).OnStart(mark("c starts")));
  s.InsertCallback(0.25f, mark("quarter"));
  s.AppendInterval(0.5f);
  s.AppendCallback(mark("end"));
  s.OnComplete(mark("complete"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);

  w.Seconds(0.25f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  w.Seconds(0.5f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 0.0f);
  w.Seconds(0.125f);
  EXPECT_FLOAT_EQ(c, 0.5f);
  w.Seconds(0.625f);
  EXPECT_EQ(events, (std::vector<std::string>{"quarter", "b", "a", "after a", "c starts", "end", "complete"}));
}

TEST(Tweens, LoopingSequenceReplaysCallbacksAndRestartsFromItsStartValues) {
  tween_test::World w;
  Transform* t = w.Make("T");
  int calls = 0;
  float fade = 1;
  Sequence s = Tweens::Sequence();
  s.AppendCallback([&] { ++calls; });
  s.Append(Tweens::MoveX(t, 2.0f, 0.25f));
  s.Append(Tweens::To([&] { return fade; }, [&](float v) { fade = v; }, 0.0f, 0.25f));
  s.SetLoops(3);
  w.Seconds(0.5f);
  EXPECT_EQ(calls, 2);  // the second loop has begun
  EXPECT_EQ(t->position().x, 0.0f);
  EXPECT_EQ(fade, 1.0f);  // rewound to where the loop began, not left at the end
  w.Seconds(1.0f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(fade, 0.0f);
  EXPECT_FALSE(s.IsActive());

  // Yoyo plays the second loop backwards: values return to the start.
  t->SetPosition({0, 0, 0});
  Sequence y = Tweens::Sequence();
  y.Append(Tweens::MoveX(t, 4.0f, 0.5f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
  w.Seconds(0.75f);
  EXPECT_FLOAT_EQ(t->position().x, 2.0f);  // at 4 after 0.5 s, then a quarter second back
  w.Seconds(0.25f);
  EXPECT_FLOAT_EQ(t->position().x, 0.0f);
  EXPECT_FALSE(y.IsActive());
}

TEST(Tweens, StepsSharingAPropertyHandOverCleanlyAcrossLoops) {
  // Two steps drive x one after the other (0 -> 1, then 1 -> 2). When a loop starts again, or a
  // yoyo loop runs back, the step playing at that moment decides x, in every frame.
  for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
    SCOPED_TRACE(type == LoopType::Restart ? "restart" : "yoyo");
    tween_test::World w;
    Transform* t = w.Make("T");
    Sequence s = Tweens::Sequence();
    s.Append(Tweens::MoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.Append(Tweens::MoveX(t, 2.0f, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(3, type);
    std::vector<float> xs;
    s.OnUpdate([&] { xs.push_back(t->position().x); });
    w.Seconds(3.0f);
    ASSERT_EQ(xs.size(), 192u);
    for (size_t f = 0; f < xs.size(); ++f) {
      // A frame on a loop's end already shows the next loop's start; the last frame the end.
      float time = static_cast<float>(f + 1) * kFrame;
      float inLoop = std::fmod(time, 1.0f);
      bool back = type == LoopType::Yoyo && static_cast<int>(time) % 2 == 1;
      float q = f + 1 == xs.size() ? 1.0f : back ? 1.0f - inLoop : inLoop;
      ASSERT_FLOAT_EQ(xs[f], 2 * q) << "frame " << f + 1;
    }
  }
}

TEST(Tweens, CompleteJumpsToTheEndAndRunsOnlyTheOwnCompletion) {
  tween_test::World w;
  Transform* t = w.Make("T");
  std::vector<std::string> events;
  Sequence s = Tweens::Sequence();
  s.Append(Tweens::MoveX(t, 3.0f, 1.0f).OnComplete([&] { events.push_back("inner"); }));
  s.AppendCallback([&] { events.push_back("callback"); });
  s.Append(Tweens::ScaleX(t, 2.0f, 1.0f)).OnComplete([&] { events.push_back("complete"); });
  w.Seconds(0.25f);
  s.Complete();
  EXPECT_EQ(events, std::vector<std::string>{"complete"});
  EXPECT_EQ(t->position().x, 3.0f);
  EXPECT_EQ(t->localScale().x, 2.0f);
  EXPECT_FALSE(s.IsActive());
  // Forever-looping tweens have no end to jump to: completing one only stops it.
  Tween forever = Tweens::ScaleX(t, 5.0f, 1.0f).SetLoops(-1).OnComplete([&] { events.push_back("never"); });
  w.Seconds(0.5f);
  forever.Kill(true);
  EXPECT_FALSE(forever.IsActive());
  EXPECT_EQ(events.size(), 1u);
}

TEST(Tweens, RotationTurnsTheShortWayAndSnappingRounds) {
  tween_test::World w;
  Transform* t = w.Make("T");
  t->SetEulerAngles({0, 0, 350});
  Tweens::Rotate(t, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
  Transform* s = w.Make("S");
  Tweens::Move(s, {10.6f, -3.2f, 0}, 1.0f, true).SetEase(Ease::Linear);
  w.Seconds(0.5f);
  EXPECT_NEAR(tween_test::AngleZ(t), 0.0f, 1e-3f);  // through 0, not through 180
  ExpectNear(s->position(), {5, -2, 0}, 0);
  w.Seconds(0.5f);
  EXPECT_NEAR(tween_test::AngleZ(t), 10.0f, 1e-3f);
  ExpectNear(s->position(), {11, -3, 0}, 0);
}

TEST(Tweens, PausedTweensHoldAndResume) {
  tween_test::World w;
  float v = 0;
  Tween tw = Tweens::Value(0, 1, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear);
  w.Seconds(0.25f);
  tw.Pause();
  EXPECT_FALSE(tw.IsPlaying());
  w.Seconds(1.0f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  tw.Play();
  w.Seconds(0.25f);
  EXPECT_EQ(v, 1.0f);
  EXPECT_FALSE(tw.IsActive());
}

TEST(Tweens, BadInputWarnsAndFallsBackSafely) {
  tween_test::World w;
  LogCapture log;
  Tween none = Tweens::Move(nullptr, {1, 1, 1}, 1.0f).SetEase(Ease::InQuad).SetId("x");
  EXPECT_FALSE(none.IsActive());
  EXPECT_TRUE(log.Contains("the object to tween is missing", LogLevel::Warning));

  float v = 0;
  bool done = false;
  Tweens::Value(0, 1, -2.0f, [&](float x) { v = x; }).OnComplete([&] { done = true; });
  EXPECT_TRUE(log.Contains("duration -2 is not a number of seconds", LogLevel::Warning));
  w.Step();
  EXPECT_TRUE(done);
  EXPECT_EQ(v, 1.0f);

  // A tween that already plays cannot go into a sequence; the sequence goes on without it.
  Transform* t = w.Make("T");
  Tween running = Tweens::MoveX(t, 1.0f, 1.0f);
  w.Step();
  Sequence s = Tweens::Sequence();
  s.Append(running).AppendInterval(0.25f);
  EXPECT_TRUE(log.Contains("only a tween that has not started", LogLevel::Warning));
  EXPECT_FLOAT_EQ(s.Duration(), 0.25f);
  EXPECT_TRUE(running.IsActive());

  // A callback that throws is logged and the tweens go on.
  Tweens::DelayedCall(0.0f, [] { throw std::runtime_error("broken content"); });
  w.Step();
  EXPECT_TRUE(log.Contains("a callback failed: broken content", LogLevel::Error));
  EXPECT_TRUE(running.IsActive());
}

TEST(Tweens, TweensEndWithTheirEngineAndANewEngineStartsClean) {
  int completes = 0;
  {
    tween_test::World first;
    Tweens::DelayedCall(0.5f, [&] { ++completes; });
    float v = 0;
    Tweens::Value(0, 1, 2.0f, [&v](float x) { v = x; });
    first.Seconds(0.25f);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
  }
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  tween_test::World second;
  Tween fresh = Tweens::DelayedCall(0.25f, [&] { completes += 10; });
  second.Seconds(0.25f);
  EXPECT_EQ(completes, 10);
  EXPECT_FALSE(fresh.IsActive());
}
