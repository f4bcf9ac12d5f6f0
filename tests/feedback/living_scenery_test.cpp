// The scenery of a level answers taps: each piece with the motion and sound the content gives it,
// behind every object and apart from them, so objects in front are still found and saved finds
// keep their numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Gameplay/TapReaction.h"
#include "Scripts/Gameplay/TapRipple.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/feedback/FeedbackFixture.h"

using namespace feedback_test;

namespace {

class LivingScenery : public ::testing::Test {
 protected:
  FeedbackWorld w{testing_support::ScratchDir("feedback_scenery")};
  // A piece one unit wide and two tall.
  engine::SpritePtr picture = Solid(100, 200, Color(0.3f, 0.5f, 0.2f, 1), 100, "Piece");

  SceneLevelInfo* LevelWith(const std::vector<std::pair<SceneryMotion, Vector2>>& pieces,
                            const std::vector<Place>& placements) {
    SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple"}, placements);
    for (auto [motion, at] : pieces) {
      SceneLevelInfo::SceneryInfo piece;
      piece.sprite = picture;
      piece.position = {at.x, at.y, 0};
      piece.motion = motion;
      piece.sound = "Sfx_" + ToString(motion);
      level->scenery.push_back(piece);
    }
    return level;
  }
  engine::Transform* Scenery() const { return w.lm()->sceneryContainer.get(); }
  GameObject* Piece(int i) const { return Scenery()->GetChild(i)->gameObject(); }
  // Where the middle of a piece's foot is now.
  static Vector3 Foot(GameObject* piece) { return piece->transform()->TransformPoint({0, -1, 0}); }
};

}  // namespace

TEST_F(LivingScenery, EachPieceAnswersWithItsOwnMotionAndSound) {
  for (const char* name : {"Sfx_wiggle", "Sfx_hop", "Sfx_sway", "Sfx_Ripple"}) w.Catalogue(name);
  w.Play(LevelWith({{SceneryMotion::Wiggle, {-4, 2}}, {SceneryMotion::Hop, {0, 2}}, {SceneryMotion::Sway, {4, 2}}},
                   {{"Apple", {0, -3}}}));
  ASSERT_EQ(Scenery()->childCount(), 3);
  struct Seen {
    float turn = 0, lift = 0, footSlip = 0, middleSlip = 0;
    float squash = 1, landSlip = 0;  // the least height scale, and the foot's distance from the ground then
  };
  for (int i = 0; i < 3; ++i) {
    GameObject* piece = Piece(i);
    auto motion = piece->GetComponent<TapReaction>()->motion;
    const Vector3 middle = piece->transform()->position(), foot = Foot(piece);
    w.TapWorld(middle.xy());
    EXPECT_EQ(w.Starts("Sfx_" + ToString(motion)), 1) << ToString(motion);
    Seen seen;
    for (int f = 0; f < 40; ++f) {
      w.world.Step();
      seen.turn = std::max(seen.turn, std::fabs(std::remainder(piece->transform()->eulerAngles().z, 360.0f)));
      seen.lift = std::max(seen.lift, Foot(piece).y - foot.y);
      seen.footSlip = std::max(seen.footSlip,
                               (Foot(piece) - foot).magnitude() - std::max(0.0f, Foot(piece).y - foot.y));
      seen.middleSlip = std::max(seen.middleSlip, std::fabs(piece->transform()->position().x - middle.x));
      if (float sy = piece->transform()->localScale().y; sy < 0.999f) {
        seen.squash = std::min(seen.squash, sy);
        seen.landSlip = std::max(seen.landSlip, std::fabs(Foot(piece).y - foot.y));
      }
    }
    switch (motion) {
      case SceneryMotion::Wiggle:  // turns about its middle
        EXPECT_GT(seen.turn, 3);
        EXPECT_LT(seen.middleSlip, 1e-4);
        break;
      case SceneryMotion::Sway:  // turns about its foot, which stays put
        EXPECT_GT(seen.turn, 3);
        EXPECT_LT(seen.footSlip, 1e-3);
        EXPECT_GT(seen.middleSlip, 0.05f);
        break;
      case SceneryMotion::Hop:  // leaves the ground upright, then lands with a squash on its foot
        EXPECT_LT(seen.turn, 1e-3);
        EXPECT_GT(seen.lift, 0.2f);
        EXPECT_LT(seen.footSlip, 1e-3);
        EXPECT_LT(seen.squash, 0.95f);
        EXPECT_LT(seen.landSlip, 1e-3);
        break;
    }
    w.world.Run(0.5f);
    EXPECT_EQ(piece->transform()->position(), middle) << ToString(motion) << " is back where it stood";
  }
  EXPECT_EQ(w.Starts("Sfx_Ripple"), 0);
  EXPECT_EQ(w.bar()->score, 0);
}

TEST_F(LivingScenery, ObjectsInFrontAreFoundAndKeepTheirNumbers) {
  w.Catalogue("Sfx_sway");
  // The apple stands on the tree; the level's objects are numbered as if there were no scenery.
  w.Play(LevelWith({{SceneryMotion::Sway, {2, 0}}, {SceneryMotion::Sway, {-3, 0}}},
                   {{"Rock", {-6, -3}, 1}, {"Apple", {2, 0.5f}, 2}}));
  auto* tree = Piece(0)->GetComponent<engine::SpriteRenderer>();
  EXPECT_LT(tree->sortingOrder, w.Placed(0)->spriteRenderer()->sortingOrder);
  EXPECT_EQ(w.items()->childCount(), 2);
  w.TapPlaced(1);
  EXPECT_EQ(w.bar()->score, 1);
  EXPECT_EQ(w.SavedFinds("Torvex_Meadow_Classic"), (std::vector<int32_t>{1}));
  EXPECT_EQ(w.Starts("Sfx_sway"), 0) << "the tree behind the apple stayed still";
  EXPECT_FALSE(Piece(0)->GetComponent<TapReaction>()->reacting());
  // Below the apple's picture the tree is bare: it sways there.
  w.TapWorld({2, -0.8f});
  EXPECT_TRUE(Piece(0)->GetComponent<TapReaction>()->reacting());
  EXPECT_EQ(w.Starts("Sfx_sway"), 1);
}
