// The stage cards under the roulette: placeholders, the completed share and border, the shown
// name, the name scroller, and the list's button scroll.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/FillBar.h"
#include "Scripts/Menues/LevelSelector.h"
#include "Scripts/Menues/TextSinMovement.h"
#include "Scripts/Menues/UI_Level.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "tests/menus/MenuFixture.h"

using namespace engine;
using menus_test::MenuScene;

namespace {

// Builds menus with two characters of 2 and 4 stages and opens the roulette on the first, whose
// cards the tests read through list. The tutorial preference is set before Build, and the half
// second lets the screen settle before list is taken. Progress changed later reaches the cards
// only through another LoadLevels.
class StageCards : public ::testing::Test {
 protected:
  StageCards() : scene({2, 4}) {
    PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
    scene.Build();
    scene.menus()->GoToSelectCharacter();
    scene.world.Run(0.5f);
    list = scene.roulette()->levelSelector.get();
  }
  UI_Level* Card(size_t i) { return list->slotLevel[i].get(); }
  void Complete(int c, int stage, int modes) {
    for (int m = 0; m < modes; ++m) {
      // Collecting an item comes first so that the level has a progress entry for the next line to
      // mark.
      scene.progress().AddItemCollected(scene.level(c, stage, m)->id, 1, 0);
      scene.progress().GetLevelInfo(scene.level(c, stage, m)->id)->wasCompleted = true;
    }
  }

  MenuScene scene;
  LevelSelector* list = nullptr;
};

TEST_F(StageCards, CardsBeyondTheStagesArePlaceholdersThatOnlyRaiseOnClick) {
  ASSERT_EQ(list->slotLevel.size(), 4u);  // as many cards as the most stages of any character
  EXPECT_EQ(Card(1)->levelTarget, scene.level(0, 1));
  EXPECT_EQ(Card(1)->levelNameText->text(), "Beach of Torvex");
  EXPECT_EQ(Card(1)->thumbnail->sprite(), scene.level(0, 1)->levelThumbnail);
  // The first character has two stages, so indexes 2 and 3 have no level behind them.
  for (size_t i : {2u, 3u}) {
    SCOPED_TRACE(testing::Message() << "card " << i);
    UI_Level* card = Card(i);
    EXPECT_EQ(card->levelTarget, nullptr);
    EXPECT_EQ(card->levelNameText->text(), "Nell");
    EXPECT_EQ(card->thumbnail->sprite(), nullptr);
    EXPECT_EQ(card->fillBar->value(), 0.0f);
  }
  int clicks = 0;
  Card(2)->OnClick.AddListener([&] { ++clicks; });
  scene.Tap(Card(2)->gameObject());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scene.current(), "CharacterSelector");
  // A real card goes on to the modes.
  scene.Tap(Card(0)->gameObject());
  EXPECT_EQ(scene.current(), "GameModeSelector");
}

TEST_F(StageCards, TheBarShowsTheCompletedShareAndTheBorderAFullStage) {
  // Each stage has five modes: two completed give 2 / 5 = 0.4, and five give 1.0, the only share
  // that shows the border.
  Complete(0, 0, 2);
  Complete(0, 1, 5);
  scene.progress().AddItemCollected(scene.level(1, 0, 0)->id, 3, 0);  // played, not completed
  list->LoadLevels(scene.character(0)->levelGroup);
  struct Case {
    size_t card;
    float share;
    bool border;
  } cases[] = {{0, 0.4f, false}, {1, 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "card " << c.card);
    UI_Level* card = Card(c.card);
    EXPECT_FLOAT_EQ(card->fillBar->value(), c.share);
    RectTransform* fill = card->fillBar->target.get();
    float w = card->fillBar->conteiner->rect().width;
    EXPECT_FLOAT_EQ(fill->rect().width, w * c.share);
    EXPECT_EQ(card->completeBorder->gameObject()->activeSelf(), c.border);
    EXPECT_EQ(card->completeBorder->enabled(), c.border);
  }
  // The same cards are filled again for the other character, so card 0 must drop its earlier 0.4.
  // One find without completion counts as nothing, and at zero the fill object is switched off.
  list->LoadLevels(scene.character(1)->levelGroup);
  EXPECT_EQ(Card(0)->fillBar->value(), 0.0f);
  EXPECT_FALSE(Card(0)->fillBar->target->gameObject()->activeSelf());
  EXPECT_FALSE(Card(0)->completeBorder->gameObject()->activeSelf());
}

// The shown part also ends at a second hyphen, so "A-B-C" gives "B". Spaces are kept, and a name
// without a hyphen passes unchanged.
TEST(StageCardName, OnlyWhatFollowsTheFirstHyphenShows) {
  for (auto [in, out] :
       {std::pair{"Sunny Meadow", "Sunny Meadow"}, std::pair{"Level 3 - Sunny Meadow", " Sunny Meadow"},
        std::pair{"A-B-C", "B"}, std::pair{"Trailing-", ""}})
    EXPECT_EQ(UI_Level::ShownName(in), out) << in;
}

TEST_F(StageCards, NamesThatFitTheWindowStayStillAndWiderOnesSwingByWhatTheyLack) {
  TextSinMovement* mover = Card(0)->textSinMovement.get();
  mover->intervalTime = 1;
  mover->moveSpeed = 2;
  mover->SetEnabled(false);  // stepped by hand with chosen widths
  RectTransform* label = mover->textToMove.get();
  const float window = TextSinMovement::kShownWidth;
  EXPECT_EQ(static_cast<RectTransform*>(label->parent())->rect().width, window) << "the card's name window";
  // 200 steps of 0.05 s make 10 s, far beyond the 1 s rest, so a swing would have begun; a width
  // equal to the window still counts as fitting.
  for (float fits : {window - 1, window}) {
    for (int i = 0; i < 200; ++i) mover->Step(0.05f, fits);
    EXPECT_FLOAT_EQ(label->anchoredPosition().x, 0) << fits;
  }

  mover->ResetMove();
  mover->Step(1.0f, window + 100);  // resting
  EXPECT_FLOAT_EQ(label->anchoredPosition().x, 0);
  float lowest = 0;
  int frames = 0;
  // The swing ends when the angle passes pi or has already wrapped to 0. Since it may also be 0
  // before the first step, the wrap counts only after one frame; 1000 frames is the guard against
  // a swing that never ends.
  while (mover->sinTvalue < 3.1415927f && frames < 1000 && !(frames > 0 && mover->sinTvalue == 0)) {
    mover->Step(0.01f, window + 100);
    lowest = std::min(lowest, label->anchoredPosition().x);
    ++frames;
  }
  // The text is 100 wider than the window, so its furthest point is -100, where its end meets the
  // window's edge.
  EXPECT_NEAR(lowest, -100, 0.5f);
  // Each step adds 2 * 0.01 = 0.02 to the angle, so pi is passed on step 158, at 1.58 s.
  EXPECT_NEAR(frames * 0.01f, 3.1415927f / 2 + 0.01f, 0.03f);  // one swing lasts pi / moveSpeed
  EXPECT_EQ(mover->currentIntervalTime, 0);                    // and the rest starts again
  EXPECT_NEAR(label->anchoredPosition().x, 0, 100 * 0.02f);    // the last step may pass pi a little

  // One unit too wide: it moves.
  mover->ResetMove();
  mover->Step(1.0f, window + 1);
  mover->Step(0.1f, window + 1);
  EXPECT_LT(label->anchoredPosition().x, 0);
}

// The pauses let each scroll move before the next press. The target is checked besides the bar, so
// extra presses cannot push it past 1 unnoticed.
TEST_F(StageCards, ButtonScrollsStopAtBothEnds) {
  Scrollbar* bar = list->horizontal.get();
  ASSERT_NE(bar, nullptr);
  list->Previous();
  scene.world.Run(0.2f);
  EXPECT_FLOAT_EQ(bar->value(), 0);
  for (int i = 0; i < 3; ++i) {
    list->Next();
    scene.world.Run(0.2f);
  }
  EXPECT_FLOAT_EQ(bar->value(), 1);
  EXPECT_FLOAT_EQ(list->scrollTarget, 1);
}

}  // namespace
