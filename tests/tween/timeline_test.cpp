// The timelines the game builds, played on the manual clock (frames of 1/64 s).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "tests/tween/TweenTestSupport.h"

using namespace engine;
using tween_test::AngleZ;
using tween_test::ExpectNear;
using tween_test::kFrame;

// A hint shakes the object in an endless loop: a sound, swings with a swell in the first one,
// back to rest, a pause. The sound plays once per loop; stopping restores the pose.
TEST(Timelines, HintShakeLoopsWithOneSoundPerLoopAndStopRestoresThePose) {
  tween_test::World w;
  Transform* item = w.Make("Item");
  item->SetEulerAngles({0, 0, 10});
  const Vector3 rotation = item->eulerAngles();
  const Vector3 scale = item->localScale();
  const float d = 1.0f / (2.0f * 2);  // duration 1, two swings
  const float angle = 30, pause = 0.5f;
  int sounds = 0;

  Sequence shake = Tweens::Sequence();
  shake.AppendCallback([&] { ++sounds; });
  for (int i = 0; i < 2; ++i) {
    shake.Append(Tweens::Rotate(item, {rotation.x, rotation.y, rotation.z + angle * 0.5f}, d));
    if (i == 0) shake.Join(Tweens::Scale(item, {scale.x + 0.1f, scale.y + 0.1f, scale.z}, d));
    shake.Append(Tweens::Rotate(item, {rotation.x, rotation.y, rotation.z - angle * 0.5f}, d));
  }
  shake.Append(Tweens::Rotate(item, rotation, d));
  shake.Join(Tweens::Scale(item, scale, d));
  shake.AppendInterval(pause);
  shake.SetLoops(-1).SetId("ClueMovement");
  EXPECT_FLOAT_EQ(shake.Duration(false), 1.75f);

  w.Step();
  EXPECT_EQ(sounds, 1);
  const float loop = 1.75f;
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE("loop " + std::to_string(n));
    w.Seconds(d - (n == 0 ? kFrame : 0));
    EXPECT_NEAR(AngleZ(item), 25, 1e-3f);
    ExpectNear(item->localScale(), {1.1f, 1.1f, 1});
    w.Seconds(d);
    EXPECT_NEAR(AngleZ(item), -5, 1e-3f);  // through 10, the short way
    w.Seconds(3 * d);
    EXPECT_NEAR(AngleZ(item), 10, 1e-3f);
    ExpectNear(item->localScale(), scale);
    EXPECT_EQ(sounds, n + 1);
    w.Seconds(pause);
    EXPECT_EQ(sounds, n + 2);  // the next loop has started with its sound
  }
  EXPECT_NEAR(w.engine->time(), 3 * loop, 1e-4);

  w.Seconds(0.375f);  // mid-swing
  EXPECT_GT(std::abs(AngleZ(item) - 10), 1.0f);
  EXPECT_EQ(Tweens::Kill("ClueMovement"), 1);
  item->SetEulerAngles(rotation);
  item->SetLocalScale(scale);
  w.Seconds(2.0f);
  EXPECT_NEAR(AngleZ(item), 10, 1e-3f);
  ExpectNear(item->localScale(), scale);
  EXPECT_EQ(sounds, 4);
  EXPECT_FALSE(shake.IsActive());
  EXPECT_FALSE(Tweens::IsTweening("ClueMovement"));
}

// Turning a dialogue page: the bubble shrinks to 0.9 and back to 1 under one out-bounce ease;
// the page text changes when the bubble is at its smallest.
TEST(Timelines, DialogueBounceRunsItsActionAtTheSmallestSize) {
  tween_test::World w;
  Transform* bubble = w.Make("Bubble");
  float scaleAtAction = -1, smallest = 1;
  int actions = 0;
  Sequence bounce = Tweens::Sequence();
  bounce.Append(Tweens::Scale(bubble, 0.9f, 0.1f).OnComplete([&] {
    ++actions;
    scaleAtAction = bubble->localScale().x;
  }));
  bounce.Append(Tweens::Scale(bubble, 1.0f, 0.25f));
  bounce.SetEase(Ease::OutBounce);
  bool done = false;
  bounce.OnUpdate([&] { smallest = std::min(smallest, bubble->localScale().x); }).OnComplete([&] { done = true; });
  EXPECT_FLOAT_EQ(bounce.Duration(), 0.35f);

  w.Seconds(0.0625f);
  // The out-bounce ease reaches 0.1 of 0.35 s within its first arc (u^2 * 7.5625 = 2/7).
  EXPECT_EQ(actions, 0);
  w.Seconds(0.0625f);
  EXPECT_EQ(actions, 1);
  EXPECT_FLOAT_EQ(scaleAtAction, 0.9f);
  w.Seconds(0.25f);
  EXPECT_TRUE(done);
  EXPECT_EQ(actions, 1);               // the eased time comes back towards the start, but never before 0.1 s
  EXPECT_LE(scaleAtAction, smallest);  // no frame ever showed the bubble smaller
  ExpectNear(bubble->localScale(), {1, 1, 1}, 1e-6f);
}

// The tutorial hand pulses to 1.1 and back forever (yoyo, default ease) until hidden. (0.25 s a
// swing here instead of the game's 0.26 s, so that the frames land on the quarter points.)
TEST(Timelines, TutorialHandPulsesBackAndForthUntilKilled) {
  tween_test::World w;
  Transform* hand = w.Make("Hand");
  Tween pulse = Tweens::Scale(hand, 1.1f, 0.25f).SetLoops(-1, LoopType::Yoyo).SetId("Hand Anim");
  const float outQuadQuarter = 0.4375f, outQuadThreeQuarters = 0.9375f;
  w.Seconds(0.0625f);
  EXPECT_NEAR(hand->localScale().x, 1 + 0.1f * outQuadQuarter, 1e-5f);
  w.Seconds(0.1875f);
  EXPECT_NEAR(hand->localScale().x, 1.1f, 1e-5f);
  // Coming back plays the way out in reverse.
  w.Seconds(0.0625f);
  EXPECT_NEAR(hand->localScale().x, 1 + 0.1f * outQuadThreeQuarters, 1e-5f);
  w.Seconds(0.1875f);
  EXPECT_NEAR(hand->localScale().x, 1.0f, 1e-5f);
  w.Seconds(0.0625f);
  EXPECT_NEAR(hand->localScale().x, 1 + 0.1f * outQuadQuarter, 1e-5f);
  EXPECT_EQ(pulse.CompletedLoops(), 2);

  EXPECT_EQ(Tweens::Kill("Hand Anim"), 1);  // not completed: the hand stays where it was
  const float held = hand->localScale().x;
  w.Seconds(0.5f);
  EXPECT_EQ(hand->localScale().x, held);
  EXPECT_FALSE(pulse.IsActive());
}

// The completion panel: the side bars leave in 0.26 s while a sequence pops the picture and the
// buttons one after another with an authored curve; the end dialogue opens when it completes.
TEST(Timelines, AppendedStepsRunOneAfterAnotherWithACurveEase) {
  tween_test::World w;
  Transform* picture = w.Make("Picture");
  Transform* home = w.Make("Home");
  for (Transform* t : {picture, home}) t->SetLocalScale({0, 0, 0});
  AnimationCurve pop = AnimationCurve::Linear();
  bool dialog = false;
  Sequence s = Tweens::Sequence();
  s.Append(Tweens::Scale(picture, {1, 1, 1}, 1.0f).SetEase(pop));
  s.Append(Tweens::Scale(home, {1, 1, 1}, 0.25f).SetEase(pop));
  s.OnComplete([&] { dialog = true; });
  w.Seconds(0.5f);
  ExpectNear(picture->localScale(), {0.5f, 0.5f, 0.5f});
  ExpectNear(home->localScale(), {0, 0, 0});
  w.Seconds(0.625f);
  ExpectNear(picture->localScale(), {1, 1, 1});
  ExpectNear(home->localScale(), {0.5f, 0.5f, 0.5f});
  EXPECT_FALSE(dialog);
  w.Seconds(0.125f);
  EXPECT_TRUE(dialog);
}
