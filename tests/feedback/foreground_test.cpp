// The foreground of a level is drawn in front of every placed object and takes no tap: a tap on
// what shows of a partly hidden object finds it, a tap on a piece with nothing behind it is a tap
// on the bare picture, and the hint still picks out an object standing behind a piece.
#include <gtest/gtest.h>

#include "Scripts/CameraDrag.h"
#include "Scripts/Gameplay/CluesSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/feedback/FeedbackFixture.h"

using namespace feedback_test;

namespace {

// The apple (one unit square at the origin) stands with its lower 0.3 behind a bush two units
// wide and one tall; a rock stands wholly behind a bigger bush to the right.
SceneLevelInfo* PartlyHidden(FeedbackWorld& w) {
  SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple"},
                                          {{"Rock", {5, -1}, 1}, {"Apple", {0, 0}, 2}});
  const struct {
    Vector2 at;
    int w, h;
  } bushes[] = {{{0, -0.7f}, 200, 100}, {{5, -1}, 300, 200}};
  for (const auto& b : bushes) {
    SceneLevelInfo::ForegroundInfo piece;
    piece.sprite = Solid(b.w, b.h, Color(0.2f, 0.5f, 0.2f, 1), 100, "Bush");
    piece.position = {b.at.x, b.at.y, 0};
    level->foreground.push_back(piece);
  }
  return level;
}

std::vector<engine::SpriteRenderer*> Bushes(FeedbackWorld& w) {
  std::vector<engine::SpriteRenderer*> out;
  for (auto* sr : w.lm()->sceneryContainer->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>())
    if (sr->gameObject()->name.rfind("Foreground", 0) == 0) out.push_back(sr);
  return out;
}

}  // namespace

TEST(Foreground, DrawnInFrontOfEveryObjectAndNeverTapped) {
  FeedbackWorld w(testing_support::ScratchDir("feedback_foreground"));
  for (const char* name : {"Sfx_Ripple", "Sfx_Wiggle"}) w.Catalogue(name);
  w.Play(PartlyHidden(w));
  auto bushes = Bushes(w);
  ASSERT_EQ(bushes.size(), 2u);
  for (auto* bush : bushes)
    for (int i = 0; i < w.items()->childCount(); ++i)
      EXPECT_GT(bush->sortingOrder, w.Placed(i)->spriteRenderer()->sortingOrder) << bush->gameObject()->name;
  w.TapWorld({0.8f, -1.0f});  // the bush beside the apple, nothing behind it
  EXPECT_EQ(w.Starts("Sfx_Ripple"), 1);
  w.TapWorld({5, -1});  // the rock hidden behind the other bush answers as an object not wanted
  EXPECT_EQ(w.Starts("Sfx_Wiggle"), 1);
  EXPECT_EQ(w.bar()->score, 0);
}

TEST(Foreground, APartlyHiddenObjectIsFoundWhereverATapMeetsIt) {
  const struct {
    const char* what;
    Vector2 tap;
  } taps[] = {{"on its visible top", {0.3f, 0.35f}},
              {"on its middle", {0, 0}},
              {"on its part behind the bush", {-0.3f, -0.4f}}};
  for (const auto& t : taps) {
    FeedbackWorld w(testing_support::ScratchDir("feedback_foreground_tap"));
    w.Play(PartlyHidden(w));
    w.TapWorld(t.tap);
    EXPECT_EQ(w.bar()->score, 1) << t.what;
    EXPECT_EQ(w.SavedFinds("Torvex_Meadow_Classic"), (std::vector<int32_t>{1})) << t.what;
  }
}

TEST(Foreground, TheHintPicksOutAnObjectBehindAPiece) {
  FeedbackWorld w(testing_support::ScratchDir("feedback_foreground_hint"));
  w.Play(PartlyHidden(w));
  auto* clues = GameObject::FindObjectOfType<CluesSystem>();
  ASSERT_TRUE(clues);
  if (!clues->cameraDragController) clues->cameraDragController = engine::Camera::main()->GetComponent<CameraDrag>();
  clues->ShowClue();
  EXPECT_EQ(clues->lastItem(), w.Placed(1));
}
