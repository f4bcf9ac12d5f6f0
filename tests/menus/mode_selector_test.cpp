// The mode selector: locks and their bubble, progress of a level, playing a mode, and stepping
// through the stages on to the next and previous characters.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/CustomLocalizationText.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/GameModeSlot_UI.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/menus/MenuFixture.h"

using namespace engine;
using menus_test::MenuScene;

namespace {

// Opens the selector on character 0, stage 0 with nothing collected, so each test starts from the
// locks of a new player.
class ModeSelector : public ::testing::Test {
 protected:
  // One entry per character, giving its number of stages; the default is five characters with
  // three each.
  explicit ModeSelector(std::vector<int> stages = {3, 3, 3, 3, 3}) : scene(std::move(stages)) {
    PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
    scene.Build();
    Open(0, 0);
  }
  // Passes through the roulette to show the selector anew. Slots work out their locks and progress
  // when shown, so tests call this again after changing the saved progress.
  void Open(int c, int stage, int mode = 0) {
    scene.menus()->GoToSelectCharacter();
    scene.menus()->GoToGameModeScreen(scene.character(c), scene.level(c, stage, mode));
    scene.world.Run(0.1f);
    g = scene.modes();
  }
  GameModeSlot_UI* Slot(int i) { return g->gameModes[static_cast<size_t>(i)].get(); }
  // Reads the object's own switch, not whether its parents are showing too.
  bool Shown(Component* c) { return c->gameObject()->activeSelf(); }

  MenuScene scene;
  // Belongs to the scene; Open fetches it again on each call.
  GameModeSelector* g = nullptr;
};

TEST_F(ModeSelector, ACardPerModeInMenuOrderSpacedEvenlyAndCentredInTheirRow) {
  ASSERT_EQ(g->gameModes.size(), kGameModeCount);
  const float panelWidth = g->selectPanel->rect().width;
  float sum = 0, pitch = 0;
  for (size_t i = 0; i < kGameModeCount; ++i) {
    SCOPED_TRACE(kGameModes[i].name);
    GameModeSlot_UI* s = Slot(static_cast<int>(i));
    EXPECT_EQ(s->gameMode, kGameModes[i].id);
    auto* label = s->gameObject()->GetComponentInChildren<CustomLocalizationText>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->key, kGameModes[i].menuKey);
    auto* card = dynamic_cast<RectTransform*>(s->transform());
    const float x = card->anchoredPosition().x, w = card->rect().width;
    // Positions are measured from the middle of the row, so a card 200 wide at x 300 reaches 400
    // and needs a panel at least 800 wide.
    EXPECT_LE(std::abs(x) + w / 2, panelWidth / 2 + 0.01f) << "the card reaches out of its row";
    if (i > 0) {
      auto* before = dynamic_cast<RectTransform*>(Slot(static_cast<int>(i - 1))->transform());
      const float distance = x - before->anchoredPosition().x;
      EXPECT_GT(distance, w) << "the card overlaps the one before";
      // The first pair only sets the pitch; from the third card on, each gap is compared with the
      // one before it.
      if (i > 1) {
        EXPECT_NEAR(distance, pitch, 0.01f);
      }
      pitch = distance;
    }
    sum += x;
  }
  // With even gaps, positions that add up to zero mean the row is symmetric about the middle of
  // the panel.
  EXPECT_NEAR(sum, 0, 0.01f) << "the row is not centred";
}

TEST_F(ModeSelector, FreshProgressOpensOnlyTheMainModes) {
  for (int i = 0; i < static_cast<int>(kGameModeCount); ++i) {
    GameModeSlot_UI* s = Slot(i);
    bool open = i == 0;
    EXPECT_EQ(s->available(), open) << i;
    EXPECT_EQ(Shown(s->playButton.get()), open);
    EXPECT_EQ(Shown(s->blockButton.get()), !open);
    // A locked mode keeps its picture, dimmed to half brightness, so colour and button must change
    // together.
    EXPECT_EQ(s->gameModeImage->color(), open ? Color(1, 1, 1, 1) : Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(Shown(s->completeBorder.get()));
    EXPECT_FALSE(Shown(s->progressText.get()));
    EXPECT_FALSE(Shown(s->tickImage.get()));
  }
}

TEST_F(ModeSelector, CompletingTheMainModeOpensTheOthersAtTheNextShowing) {
  // The arguments are the level, its total number of items and the index of the one found, so
  // these two calls find both items of two.
  scene.progress().AddItemCollected(scene.level(0, 0, 0)->id, 2, 0);
  scene.progress().AddItemCollected(scene.level(0, 0, 0)->id, 2, 1);
  scene.progress().GetLevelInfo(scene.level(0, 0, 0)->id)->wasCompleted = true;
  // The selector is still showing from before, and a slot keeps its lock until the next showing.
  EXPECT_FALSE(Slot(2)->available());
  Open(0, 0);
  for (int i = 0; i < static_cast<int>(kGameModeCount); ++i) EXPECT_TRUE(Slot(i)->available()) << i;
  EXPECT_TRUE(Shown(Slot(0)->completeBorder.get()));
  // Another stage keeps its own locks.
  Open(0, 1);
  EXPECT_FALSE(Slot(1)->available());
}

TEST_F(ModeSelector, ProgressReadsFoundOverTotalOrATick) {
  // Two modes of the same stage, left at different points: 3 of 8 items reads as "3/8", while 8 of
  // 8 replaces the text with the tick.
  const std::string three = scene.level(0, 0, 1)->id, eight = scene.level(0, 0, 2)->id;
  for (int i = 0; i < 3; ++i) scene.progress().AddItemCollected(three, 8, i);
  for (int i = 0; i < 8; ++i) scene.progress().AddItemCollected(eight, 8, i);
  Open(0, 0);
  EXPECT_TRUE(Shown(Slot(1)->progressText.get()));
  EXPECT_EQ(Slot(1)->progressText->text(), "3/8");
  EXPECT_FALSE(Shown(Slot(1)->tickImage.get()));
  EXPECT_FALSE(Shown(Slot(2)->progressText.get()));
  EXPECT_TRUE(Shown(Slot(2)->tickImage.get()));
}

TEST_F(ModeSelector, ALockedModeShowsItsBubbleForFiveSecondsWithoutRestarting) {
  RectTransform* bubble = g->toastRect.get();
  EXPECT_FALSE(bubble->gameObject()->activeSelf());
  scene.Tap(Slot(3)->blockButton->gameObject());
  scene.world.Run(0.5f);
  EXPECT_TRUE(bubble->gameObject()->activeSelf());
  // Half a second is enough for the bubble to finish growing to full size.
  EXPECT_NEAR(bubble->localScale().x, 1, 1e-4);
  EXPECT_NEAR(bubble->position().x, Slot(3)->transform()->position().x, 0.5f);
  scene.world.Run(2.0f);
  scene.Tap(Slot(3)->blockButton->gameObject());  // the same mode again: the bubble runs on
  // Brings the waits to 5.4 s since the first tap but 2.9 s since the second. The bubble is still
  // up here and gone 0.3 s later; had the second tap restarted it, it would stay for seconds more.
  scene.world.Run(2.9f);
  EXPECT_TRUE(bubble->gameObject()->activeSelf());
  scene.world.Run(0.3f);
  EXPECT_FALSE(bubble->gameObject()->activeSelf());  // 5.56 s after the first tap
  // Another mode moves it there.
  scene.Tap(Slot(4)->blockButton->gameObject());
  scene.world.Run(0.5f);
  EXPECT_TRUE(bubble->gameObject()->activeSelf());
  EXPECT_NEAR(bubble->position().x, Slot(4)->transform()->position().x, 0.5f);
}

TEST_F(ModeSelector, AnOpenModePlaysItsLevel) {
  scene.Tap(Slot(0)->playButton->gameObject());
  EXPECT_EQ(scene.game->currentLevel, scene.level(0, 0, 0));
  // Cleared so that the next check cannot pass on the level left by the tap.
  scene.game->currentLevel = nullptr;
  // Called directly, past the buttons: this mode is still locked on fresh progress, yet its level
  // is set. The lock lies in which button a slot shows, not in this call.
  g->GoToGameplay(GameModeName::Words);
  EXPECT_EQ(scene.game->currentLevel, scene.level(0, 0, 2));
}

// A starting character and stage, the arrow pressed, and where it should lead.
struct PageCase {
  int c, stage;
  bool next;
  int toC, toStage;
};
// Read in test names and failures as "character 0 stage 2 next -> 1/0".
void PrintTo(const PageCase& p, std::ostream* os) {
  *os << "character " << p.c << " stage " << p.stage << (p.next ? " next" : " previous") << " -> " << p.toC << "/"
      << p.toStage;
}

class ModePaging : public ModeSelector, public ::testing::WithParamInterface<PageCase> {
 protected:
  // Uneven stage counts, so that stepping back to another character must use that character's own
  // last stage: 2 for character 0, but 3 for character 4.
  ModePaging() : ModeSelector({3, 2, 3, 3, 4}) {}
};

TEST_P(ModePaging, StagesThenCharactersWrapAround) {
  const PageCase& p = GetParam();
  Open(p.c, p.stage);
  p.next ? g->NextStage() : g->PreviousStage();
  scene.world.Steps(2);
  EXPECT_FALSE(Slot(0)->playButton->enabled());  // no presses while the panel moves
  // Long enough for the slide to end, after which the buttons must work again.
  scene.world.Run(1.2f);
  EXPECT_TRUE(Slot(0)->playButton->enabled());
  EXPECT_EQ(g->currentCharacter, scene.character(p.toC));
  EXPECT_EQ(g->currentLevel, scene.level(p.toC, p.toStage));
  EXPECT_EQ(g->levelTarget, scene.level(p.toC, p.toStage)->id);
  // The game's own record of the character has to follow the arrows, not just the selector's.
  EXPECT_EQ(scene.game->currentCharacter, scene.character(p.toC)->CharacterName);
  // The panel must come to rest exactly where it started, or repeated paging would let it drift.
  EXPECT_NEAR(g->selectPanel->anchoredPosition().x, g->startGamemodePanelPos.x, 0.01f);
}

// Covers a step inside a character, a step across to the neighbour, and the wrap at both ends:
// next from 4/3 gives 0/0, and previous from 0/0 gives 4/3.
INSTANTIATE_TEST_SUITE_P(Arrows, ModePaging,
                         ::testing::Values(PageCase{0, 0, true, 0, 1}, PageCase{0, 2, true, 1, 0},
                                           PageCase{4, 3, true, 0, 0}, PageCase{1, 1, false, 1, 0},
                                           PageCase{1, 0, false, 0, 2}, PageCase{0, 0, false, 4, 3}));

}  // namespace
