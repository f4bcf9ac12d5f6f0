// A hint a child sees: a pulsing ring of light around the shaken object once the camera is there;
// and a hint button that breathes after 30 s without a find (or the delay a grown-up chose, or
// never), until it is used or a find is made; with motion reduced, the same hint without motion.
#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/Gameplay/ClueItenMovement.h"
#include "Scripts/Gameplay/CluesSystem.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/HintInvitation.h"
#include "Scripts/Gameplay/HintRing.h"
#include "Scripts/Managers/ParentSettings.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Motion.h"
#include "engine/core/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "tests/feedback/FeedbackFixture.h"

using namespace feedback_test;

namespace {

// Each test builds its own scene with Play(), in which placement 0 is the apple and placement 1
// the ball. The getters look their objects up afresh on each call, so a pointer taken before
// another Play() has to be fetched again, as the loops below do.
class HintsSeen : public ::testing::Test {
 protected:
  FeedbackWorld w{testing_support::ScratchDir("feedback_hints")};

  void Play() {
    w.Play(w.content.Level("Torvex_Meadow_Classic", {"Apple", "Ball"}, {{"Apple", {4, 1}}, {"Ball", {-3, -1}}}));
  }
  // The result of Find is used unchecked, so Play() must have run before this or anything built on
  // it (Invitation, ButtonScale).
  engine::Button* HintButton() const { return GameObject::Find("HintButton")->GetComponent<engine::Button>(); }
  HintInvitation* Invitation() const { return HintButton()->GetComponent<HintInvitation>(); }
  HintRing* Ring() const { return GameObject::FindObjectOfType<HintRing>(); }
  void CloseStartDialogue() { w.lm()->dialogController->Hide(); }
  float ButtonScale() const { return HintButton()->transform()->localScale().x; }
  static void ParentSettingsApply() { ParentSettings::Apply(); }

  // Starts inside out, so the first Add sets both ends: after Add(0.4) low and high are both 0.4.
  // With no samples low stays above high.
  struct Range {
    float low = 1e9f, high = -1e9f;
    void Add(float v) { low = std::min(low, v), high = std::max(high, v); }
  };
};

}  // namespace

TEST_F(HintsSeen, ARingOfLightPulsesAroundTheShakenObjectOnceTheCameraIsThere) {
  Play();
  HintRing* ring = Ring();
  ASSERT_TRUE(ring && ring->ring);
  HintButton()->onClick.Invoke();
  Item* apple = w.Placed(0);
  // At 0.3 s the ring must be exactly dark. Sampling starts at 0.7 s, and since the lowest alpha
  // must then exceed 0.1, the ring has to be lit on all 90 frames.
  w.world.Run(0.3f);
  EXPECT_EQ(ring->alpha(), 0) << "dark while the camera glides";
  w.world.Run(0.4f);
  Range alpha, size;
  for (int f = 0; f < 90; ++f) {
    w.world.Step();
    alpha.Add(ring->alpha());
    size.Add(ring->ring->bounds().size().x);
    // Compared with the apple's position in the same frame, not with a stored one, so the ring has
    // to stay on the object while it shakes.
    EXPECT_NEAR(ring->ring->transform()->position().x, apple->transform()->position().x, 1e-4);
  }
  EXPECT_GT(alpha.low, 0.1f);
  EXPECT_GT(alpha.high - alpha.low, 0.3f) << "the light pulses";
  EXPECT_GT(size.low, apple->spriteRenderer()->bounds().size().x * 1.3f) << "the ring goes round the object";
  // The width must swing by more than 8 percent: with a least width of 2.0 the greatest has to
  // pass 2.16.
  EXPECT_GT(size.high, size.low * 1.08f);
  // Found: the ring goes out with the shake; the next hint rings the ball.
  w.TapPlaced(0);
  EXPECT_EQ(ring->alpha(), 0);
  EXPECT_EQ(ring->target(), nullptr);
  w.Settle();
  HintButton()->onClick.Invoke();
  w.world.Run(1);
  // The apple is found by now, so the ball is the one object left for the hint to pick.
  EXPECT_EQ(ring->target(), w.Placed(1));
  EXPECT_GT(ring->alpha(), 0);
}

TEST_F(HintsSeen, TheHintButtonBreathesAfterThirtyQuietSecondsUntilUsedOrAFind) {
  enum class Then { Find, Hint };
  for (Then then : {Then::Find, Then::Hint}) {
    SCOPED_TRACE(then == Then::Find ? "a find" : "the hint");
    Play();
    HintInvitation* invitation = Invitation();
    // Longer than the 30 s delay on purpose. The button is also still quiet 29.5 s after the
    // dialogue closes, which shows that none of these 40 s were counted.
    w.world.Run(40);
    EXPECT_FALSE(invitation->breathing()) << "the start dialogue is still open";
    CloseStartDialogue();
    w.world.Run(29.5f);
    EXPECT_FALSE(invitation->breathing());
    // A bound rather than exactly 1 leaves room for small scale changes; a real breath has to pass
    // 1.18 below.
    EXPECT_LT(ButtonScale(), 1.07f);
    w.world.Run(1);
    ASSERT_TRUE(invitation->breathing());
    Range scale, glow;
    // Only the peaks are tested, so these frames have to include a moment near the top of a
    // breath.
    for (int f = 0; f < 100; ++f) {
      w.world.Step();
      scale.Add(ButtonScale());
      glow.Add(invitation->glow->color().a);
    }
    EXPECT_GT(scale.high, 1.18f);
    EXPECT_GT(glow.high, 0.6f);
    if (then == Then::Find) w.TapPlaced(1);
    else HintButton()->onClick.Invoke();
    EXPECT_FALSE(invitation->breathing());
    EXPECT_FLOAT_EQ(ButtonScale(), 1);
    EXPECT_EQ(invitation->glow->color().a, 0);
    // Together with the 1.5 s below this brackets a full new delay: quiet at 29 s, breathing by
    // 30.5 s. A clock that merely paused would start the breathing too early.
    w.world.Run(29);
    EXPECT_FALSE(invitation->breathing()) << "the quiet time starts again";
    w.world.Run(1.5f);
    EXPECT_TRUE(invitation->breathing());
  }
}

TEST_F(HintsSeen, AFinishedLevelInvitesNoHint) {
  Play();
  CloseStartDialogue();
  w.TapPlaced(0);
  w.TapPlaced(1);
  w.Settle();
  ASSERT_TRUE(w.bar()->isComplete);
  // Past the 30 s delay, so only the finished level can be what keeps the button still.
  w.world.Run(35);
  EXPECT_FALSE(Invitation()->breathing());
}

TEST_F(HintsSeen, TheChosenDelayInvitesAfterItsTimeAndOffNever) {
  // Each delay is bracketed by half a second: 15 is quiet at 14.5 s and breathing at 15.5 s, 60 at
  // 59.5 s and 60.5 s. Zero means never, and is checked over 200 s, well past the longest delay
  // here.
  for (int delay : {15, 60, 0}) {
    SCOPED_TRACE(delay);
    engine::PlayerPrefs::SetInt(SaveKey::HINT_DELAY, delay);
    Play();
    CloseStartDialogue();
    HintInvitation* invitation = Invitation();
    if (delay == 0) {
      w.world.Run(200);
      EXPECT_FALSE(invitation->breathing());
      EXPECT_EQ(invitation->glow->color().a, 0);
      continue;
    }
    w.world.Run(static_cast<float>(delay) - 0.5f);
    EXPECT_FALSE(invitation->breathing());
    w.world.Run(1);
    EXPECT_TRUE(invitation->breathing());
  }
}

TEST_F(HintsSeen, WithMotionReducedTheCameraJumpsNothingShakesAndTheInvitationGlowsStill) {
  engine::PlayerPrefs::SetInt(SaveKey::REDUCED_MOTION, 1);
  // The stored preference is applied before the level is built, so the whole scene runs with
  // motion reduced.
  ParentSettingsApply();
  Play();
  CloseStartDialogue();
  Item* apple = w.Placed(0);
  // The rest pose has to be read before the hint is used, or a shaken pose could become the
  // reference.
  const float angle = apple->transform()->eulerAngles().z;
  const float scale = apple->transform()->localScale().x;
  HintButton()->onClick.Invoke();
  w.world.Step();
  engine::Transform* camera = engine::Camera::main()->transform();
  EXPECT_NEAR(camera->position().x, apple->transform()->position().x, 1e-3f) << "the camera is there at once";
  Range turn, size;
  for (int f = 0; f < 120; ++f) {
    w.world.Step();
    turn.Add(apple->transform()->eulerAngles().z);
    size.Add(apple->transform()->localScale().x);
  }
  // Lowest and highest both equal the rest angle, so the apple did not turn in any of the 120
  // frames.
  EXPECT_FLOAT_EQ(turn.low, angle);
  EXPECT_FLOAT_EQ(turn.high, angle);
  EXPECT_FLOAT_EQ(size.high, scale);
  EXPECT_GT(Ring()->alpha(), 0.1f) << "the ring of light still shows the object";

  HintInvitation* invitation = Invitation();
  // Begins the quiet time anew, so that the 31 s below are measured from here and not from the
  // hint used above.
  invitation->Restart();
  w.world.Run(31);
  ASSERT_TRUE(invitation->breathing());
  Range button;
  for (int f = 0; f < 100; ++f) {
    w.world.Step();
    button.Add(ButtonScale());
  }
  // The invitation counts as breathing although its scale stays at 1 throughout; the glow alone
  // carries it.
  EXPECT_FLOAT_EQ(button.high, 1);
  EXPECT_FLOAT_EQ(button.low, 1);
  EXPECT_GT(invitation->glow->color().a, 0.6f);
}
