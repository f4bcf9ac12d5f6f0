// Taps that find nothing are answered and cost nothing: an unwanted object wiggles with the sound
// of its kind, bare picture ripples where the finger was, and quick taps start the answer over
// instead of piling answers up.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Gameplay/TapReaction.h"
#include "Scripts/Gameplay/TapRipple.h"
#include "Scripts/ItemsDetector.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/feedback/FeedbackFixture.h"

using namespace feedback_test;

namespace {

class TapAnswers : public ::testing::Test {
 protected:
  FeedbackWorld w{testing_support::ScratchDir("feedback_taps")};

  TapAnswers() {
    for (const char* name : {"Sfx_Wiggle", "Sfx_Ripple", "Sfx_TapStone"}) w.Catalogue(name);
    // Rocks have a sound of their own; leaves use the common one.
    w.ContentTemplates(R"([{"name": "Dot", "id": "Dot", "sprite": "dot.png"},
                           {"name": "Rock", "id": "Rock", "sprite": "dot.png", "tapSound": "Sfx_TapStone"}])");
    w.Play(w.content.Level("Torvex_Meadow_Classic", {"Apple"},
                           {{"Apple", {0, 0}, 3}, {"Rock", {3, 1}, 2}, {"Leaf", {-3, 1}, 1}}));
  }
  static float Angle(Item* item) { return std::remainder(item->transform()->eulerAngles().z, 360.0f); }
  TapRipple* Ripple() const { return GameObject::FindObjectOfType<TapRipple>(); }
};

}  // namespace

TEST_F(TapAnswers, AnUnwantedObjectWigglesWithTheSoundOfItsKindAndCostsNothing) {
  struct Case {
    int placed;
    const char* sound;
  };
  for (Case c : {Case{1, "Sfx_TapStone"}, Case{2, "Sfx_Wiggle"}}) {
    Item* item = w.Placed(c.placed);
    const Vector3 rest = item->transform()->position();
    w.TapPlaced(c.placed);
    EXPECT_EQ(w.Starts(c.sound), 1) << item->id;
    w.world.Run(0.1f);
    EXPECT_GT(std::fabs(Angle(item)), 1.0f) << item->id << " does not wiggle";
    w.world.Run(0.6f);
    EXPECT_NEAR(Angle(item), 0, 1e-3) << item->id << " is not back at rest";
    EXPECT_EQ(item->transform()->position(), rest);
    EXPECT_TRUE(item->gameObject()->activeSelf());
  }
  EXPECT_EQ(w.bar()->score, 0);
  EXPECT_TRUE(w.SavedFinds("Torvex_Meadow_Classic").empty());
  EXPECT_EQ(w.Starts("Sfx_Ripple"), 0);
  // Nothing was held up: the wanted object is found at the next tap.
  w.TapPlaced(0);
  EXPECT_EQ(w.bar()->score, 1);
  EXPECT_EQ(w.Starts("Sfx_TapStone") + w.Starts("Sfx_Wiggle"), 2);  // a find is not answered as a miss
}

TEST_F(TapAnswers, QuickTapsStartTheAnswerOverAndNeverPileItUp) {
  // Every tap here is answered: two quick ones on one spot would make a double tap, which zooms
  // instead of answering a second time.
  GameObject::FindObjectOfType<ItemsDetector>()->doubleTapSeconds = 0;
  Item* rock = w.Placed(1);
  for (int i = 0; i < 6; ++i) {
    w.TapPlaced(1);  // a tap every two frames, well inside one wiggle
    EXPECT_LE(w.Sounding("Sfx_TapStone"), 1) << "after tap " << i + 1;
  }
  EXPECT_EQ(w.Starts("Sfx_TapStone"), 6);
  EXPECT_EQ(static_cast<int>(rock->gameObject()->GetComponents<TapReaction>().size()), 1);
  w.world.Run(0.7f);
  // A wiggle begun mid-wiggle starts from the rest pose: the object settles where it stood.
  EXPECT_NEAR(Angle(rock), 0, 1e-3);
  EXPECT_NEAR(rock->transform()->localScale().x, 1, 1e-5);
  // Taps on bare picture, and then on the rock, share one sound at a time.
  for (Vector2 at : {Vector2(-5, -3), Vector2(5, -3), Vector2(-5, 3)}) {
    w.TapWorld(at);
    EXPECT_EQ(w.Sounding("Sfx_Ripple") + w.Sounding("Sfx_TapStone"), 1);
  }
  w.TapPlaced(1);
  EXPECT_EQ(w.Sounding("Sfx_Ripple"), 0);
  EXPECT_EQ(w.Sounding("Sfx_TapStone"), 1);
}

TEST_F(TapAnswers, BarePictureRipplesWhereTheFingerWas) {
  TapRipple* ripple = Ripple();
  ASSERT_TRUE(ripple && ripple->ring);
  engine::SpriteRenderer* ring = ripple->ring.get();
  EXPECT_EQ(ring->color.a, 0);  // nothing shows before a tap
  w.TapWorld({5, -3});
  EXPECT_EQ(w.Starts("Sfx_Ripple"), 1);
  EXPECT_NEAR(ring->transform()->position().x, 5, 1e-3);
  EXPECT_NEAR(ring->transform()->position().y, -3, 1e-3);
  float firstSize = ring->bounds().size().x;
  w.world.Run(0.25f);
  EXPECT_GT(ring->bounds().size().x, firstSize) << "the ring spreads";
  EXPECT_GT(ring->color.a, 0);
  // Another tap before it faded moves the one ring there and starts it small again.
  w.TapWorld({-4, 2});
  EXPECT_NEAR(ring->transform()->position().x, -4, 1e-3);
  EXPECT_NEAR(ring->bounds().size().x, firstSize, 0.05f);
  w.world.Run(1);
  EXPECT_EQ(ring->color.a, 0);
  EXPECT_EQ(w.bar()->score, 0);
}
