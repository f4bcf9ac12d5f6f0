// The character roulette: the first show, stepping with wrap-around and inversion, swipes against
// the tolerance, a second step that cuts the first short, and the name shown.
#include <gtest/gtest.h>

#include "Scripts/CharacterSlot.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/LevelSelector.h"
#include "Scripts/Menues/SlideAnimation.h"
#include "Scripts/Menues/SlideBotsRoulette.h"
#include "Scripts/Menues/UI_Level.h"
#include "engine/core/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/menus/MenuFixture.h"

using namespace engine;
using menus_test::MenuScene;

namespace {

// Turns the character roulette by calls and by swipes, and compares what it shows with the scene's
// own characters and stages. The fixture opens the selection screen and waits out the first turn,
// so each test starts at rest on character 0. Front, Name and FirstCard read the picture, the
// plate and the first stage card, which must agree once a turn has ended. Tests therefore call
// Rest after a step, except where the turning itself is under test.
class Roulette : public ::testing::Test {
 protected:
  Roulette() {
    PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
    scene.Build();
    scene.menus()->GoToSelectCharacter();
    scene.world.Run(0.5f);
    r = scene.roulette();
  }
  // Three slots carry five characters: slot 1 is the front, slots 0 and 2 its left and right
  // neighbours.
  SpritePtr Front() { return r->slots[1]->image->sprite(); }
  std::string Name() { return r->botNameText->text(); }
  SceneLevelInfo* FirstCard() { return r->levelSelector->slotLevel[0]->levelTarget; }
  void Rest() { scene.world.Run(0.5f); }

  MenuScene scene;
  CharacterSelector* r = nullptr;
};

TEST_F(Roulette, FirstShowRestsOnTheFirstCharacterWithItsStages) {
  EXPECT_EQ(r->currentCharacterIndex, 0);
  EXPECT_EQ(Front(), scene.character(0)->image);
  // The neighbours wrap as well: left of character 0 stands character 4, the last of five.
  EXPECT_EQ(r->slots[0]->image->sprite(), scene.character(4)->image);  // left neighbour
  EXPECT_EQ(r->slots[2]->image->sprite(), scene.character(1)->image);  // right neighbour
  EXPECT_EQ(Name(), "Torvex");
  EXPECT_EQ(FirstCard(), scene.level(0, 0));
  // At rest every slot is in its own place and size.
  for (size_t i = 0; i < r->slots.size(); ++i) {
    Vector3 p = r->slots[i]->transform()->position();
    EXPECT_NEAR(p.x, r->slotPositions[i].x, 0.01f);
    EXPECT_NEAR(r->slots[i]->transform()->localScale().x, r->slotScale[i].x, 0.01f);
  }
}

TEST_F(Roulette, StepsWrapAroundBothWaysAndInvertSwapsThem) {
  // Without inversion Next adds one, so 4 wraps to 0. With it Next subtracts, so 0 wraps to 4.
  struct Case {
    bool invert;
    bool next;
    int from, to;
  } cases[] = {{false, true, 4, 0}, {false, false, 0, 4}, {false, true, 1, 2}, {true, true, 0, 4}, {true, false, 4, 0}};
  for (const Case& c : cases) {
    r->invertDirection = c.invert;
    // Only the index is moved here. The slots catch up through the step that follows, so the
    // checks wait for Rest.
    r->currentCharacterIndex = c.from;
    c.next ? r->Next() : r->Previous();
    Rest();
    EXPECT_EQ(r->currentCharacterIndex, c.to) << c.invert << c.next << c.from;
    EXPECT_EQ(Front(), scene.character(c.to)->image);
    EXPECT_EQ(FirstCard(), scene.level(c.to, 0));
  }
}

TEST_F(Roulette, SwipesShorterThanTheTolerancePressNothing) {
  auto* swipe = scene.Find("Roulette")->GetComponent<SlideBotsRoulette>();
  int nexts = 0, previouses = 0;
  // These counters are added beside the listeners the buttons already have, so a swipe still turns
  // the roulette while it is counted.
  swipe->next->onClick.AddListener([&] { ++nexts; });
  swipe->previous->onClick.AddListener([&] { ++previouses; });
  Vector2 mid = MenuScene::Centre(scene.Find("Roulette"));
  auto drag = [&](float dx) {
    scene.world.null.input.PressAt(mid);
    scene.world.Step();
    for (int i = 1; i <= 4; ++i) {
      // The finger travels in four equal parts and drifts upwards in y as it goes. For a dx of 100
      // the offsets are 25, 50, 75, 100 across and 5, 10, 15, 20 in y, ending where the release
      // happens.
      scene.world.null.input.MoveTo(mid + Vector2{dx * i / 4, 5.0f * i});
      scene.world.Step();
    }
    scene.world.null.input.ReleaseAt(mid + Vector2{dx, 20});
    scene.world.Step();
    Rest();
  };
  // One unit short of the tolerance, in each direction, must leave both counters and the index
  // alone.
  drag(swipe->tolerance - 1);
  drag(-(swipe->tolerance - 1));
  EXPECT_EQ(nexts + previouses, 0);
  EXPECT_EQ(r->currentCharacterIndex, 0);
  drag(swipe->tolerance + 40);  // to the right: the swipe's next button
  EXPECT_EQ(nexts, 1);
  // ...which is the left arrow here: the finger pulls the left neighbour into the middle.
  EXPECT_EQ(r->currentCharacterIndex, 4);
  drag(-(swipe->tolerance + 40));
  EXPECT_EQ(previouses, 1);
  EXPECT_EQ(r->currentCharacterIndex, 0);
  // A tap is not a swipe.
  scene.world.Tap(mid);
  // Still the two presses from the long swipes, so the tap added none.
  EXPECT_EQ(nexts + previouses, 2);
}

TEST_F(Roulette, ASecondNextCutsTheFirstShortAndTheStagesComeOnceAtRest) {
  auto* cover = r->persiana.get();
  auto coverY = [&] { return cover->target->anchoredPosition().y; };
  // Read at rest, as the mark for where the cover stands when it hides nothing.
  float hidden = coverY();
  r->Next();
  // Three steps are 0.075 s, a quarter of the turn, so the second Next arrives while the first is
  // still moving.
  scene.world.Steps(3);
  r->Next();
  scene.world.Steps(6);  // 0.15 s of a 0.3 s step: still turning
  // Mid-turn the plate and the cards keep the old character, and the passing one at index 1 is not
  // shown on them.
  EXPECT_EQ(Name(), "Torvex");
  EXPECT_EQ(FirstCard(), scene.level(0, 0));
  EXPECT_GT(coverY(), hidden);  // the cover is over the cards
  Rest();
  // Both presses count, 0 to 1 to 2, although the first turn never finished.
  EXPECT_EQ(r->currentCharacterIndex, 2);
  EXPECT_EQ(Name(), "Pellam");
  EXPECT_EQ(FirstCard(), scene.level(2, 0));
  EXPECT_FLOAT_EQ(coverY(), hidden);
  EXPECT_FALSE(Tweens::IsTweening("Transition"));
}

TEST_F(Roulette, ChoosingAStageOpensItsModes) {
  // The card's handler is called directly, without a tap; index 1 is the second stage of the
  // character in front.
  r->levelSelector->slotLevel[1]->GoToGameMode();
  EXPECT_EQ(scene.current(), "GameModeSelector");
  EXPECT_EQ(scene.game->currentCharacter, CharacterName::Torvex);
}

// A space goes before a capital that follows a letter: MrBigBear gets two. The first letter gets
// none, and Two Words keeps its single space.
TEST(RouletteName, CapitalsInsideAWordStartNewWords) {
  for (auto [in, out] : {std::pair{"Torvex", "Torvex"}, std::pair{"HarborPup", "Harbor Pup"},
                         std::pair{"MrBigBear", "Mr Big Bear"}, std::pair{"Two Words", "Two Words"}})
    EXPECT_EQ(CharacterSelector::SpacedName(in), out);
}

}  // namespace
