// The autoplayer in the menus: which level it picks next, and that its taps alone (as a finger
// gives them) reach that level from wherever the menus stand, stage cards out of view included.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/MenuAutoplay.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/GameModeSlot_UI.h"
#include "engine/core/Preferences.h"
#include "tests/menus/MenuFixture.h"

using namespace engine;
using menus_test::MenuScene;

namespace {

struct At {
  int character, stage, mode;
};

TEST(MenuAutoplayPick, FirstOpenLevelNotCompletedInMenuOrder) {
  MenuScene scene({2, 2});
  auto id = [&](At a) { return scene.level(a.character, a.stage, a.mode)->id; };
  std::vector<CharacterInfo*> characters;
  for (auto& c : scene.characters) characters.push_back(c.get());
  struct Case {
    const char* what;
    std::vector<At> completed;
    std::optional<At> next;
  };
  const Case cases[] = {
      {"fresh progress: the first main level", {}, At{0, 0, 0}},
      {"main level done: the stage's next mode", {{0, 0, 0}}, At{0, 0, 1}},
      {"a gap among the modes is filled first", {{0, 0, 0}, {0, 0, 2}}, At{0, 0, 1}},
      {"other modes done without the main level: they are locked, the main level first",
       {{0, 0, 1}, {0, 0, 2}},
       At{0, 0, 0}},
      {"a stage done: the next stage's main level",
       {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}},
       At{0, 1, 0}},
      {"a later stage's modes stay locked until its own main level is done", {{0, 0, 0}, {0, 1, 0}}, At{0, 0, 1}},
  };
  for (const Case& c : cases) {
    std::set<std::string> done;
    for (At a : c.completed) done.insert(id(a));
    SceneLevelInfo* got = MenuAutoplay::NextLevel(characters, [&](const std::string& i) { return done.count(i) > 0; });
    ASSERT_NE(got, nullptr) << c.what;
    EXPECT_EQ(got->id, id(*c.next)) << c.what;
  }
  EXPECT_EQ(MenuAutoplay::NextLevel(characters, [](const std::string&) { return true; }), nullptr)
      << "everything completed: nothing left to pick";
}

// Taps where the autoplayer says, as a finger would, until a level is started (or it gives up);
// returns that level and counts the taps.
SceneLevelInfo* Walk(MenuScene& scene, MenuAutoplay& autoplay, int& taps) {
  scene.game->currentLevel = nullptr;
  taps = 0;
  for (int frame = 0; frame < 3000 && !scene.game->currentLevel && !autoplay.stuck(); ++frame) {
    if (std::optional<Vector2> at = autoplay.NextTap()) {
      ++taps;
      scene.world.Tap(*at);
      scene.world.Run(0.2f);
    } else {
      scene.world.Step();
    }
  }
  return scene.game->currentLevel;
}

constexpr int kStages = 6;  // more cards than the row shows at once

void Complete(MenuScene& scene, At a) {
  const std::string id = scene.level(a.character, a.stage, a.mode)->id;
  scene.progress().AddItemCollected(id, 1, 0);
  scene.progress().GetLevelInfo(id)->wasCompleted = true;
}

/// Every mode of the first `count` stages of character `c`.
std::vector<At> Stages(int c, int count) {
  std::vector<At> all;
  for (int s = 0; s < count; ++s)
    for (int m = 0; m < static_cast<int>(kGameModeCount); ++m) all.push_back({c, s, m});
  return all;
}

TEST(MenuAutoplayWalk, TapsReachTheNextLevelFromWhereverTheMenusStand) {
  struct Case {
    const char* what;
    std::vector<int> doneCharacters;
    std::vector<At> done;
    std::optional<At> startOnModes;  // the menus open on this stage's modes, as on the way back from it
    At expect;
    int shortestTaps;
    bool invertedRoulette = false;  // its next arrow turns it backwards
  };
  const Case cases[] = {
      {"main screen, fresh progress: Play, the first card, Classic", {}, {}, std::nullopt, {0, 0, 0}, 3},
      {"back on the modes of the stage just played: the next mode at once", {}, {{0, 0, 0}}, At{0, 0, 0}, {0, 0, 1}, 1},
      {"a card out of view: the nearest card in view, then the stage arrows",
       {0},
       Stages(1, 5),
       std::nullopt,
       {1, 5, 0},
       7},
      {"the last character is one step back on the roulette", {0, 1, 2, 3}, {}, std::nullopt, {4, 0, 0}, 4},
      {"an inverted roulette: still the short way round", {0}, {}, std::nullopt, {1, 0, 0}, 4, true},
      {"the modes of another character: back to the roulette first", {}, {{0, 0, 0}}, At{2, 1, 1}, {0, 0, 1}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuScene scene({kStages, kStages, kStages, kStages, kStages});
    PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
    for (int character : c.doneCharacters)
      for (At a : Stages(character, kStages)) Complete(scene, a);
    for (At a : c.done) Complete(scene, a);
    if (c.startOnModes) {
      At a = *c.startOnModes;
      scene.game->initialScreen = MenuScreen::GameModeSelector;
      scene.game->currentCharacter = scene.character(a.character)->CharacterName;
      scene.game->currentLevel = scene.level(a.character, a.stage, a.mode);
    }
    scene.Build();
    scene.roulette()->invertDirection = c.invertedRoulette;
    MenuAutoplay autoplay;
    int taps = 0;
    SceneLevelInfo* reached = Walk(scene, autoplay, taps);
    EXPECT_FALSE(autoplay.stuck()) << autoplay.problem();
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(reached->id, scene.level(c.expect.character, c.expect.stage, c.expect.mode)->id);
    EXPECT_LE(taps, c.shortestTaps) << "a roundabout way";
  }
}

// A mode that stays locked although its stage's main level was completed is reported, not tapped
// at for ever.
TEST(MenuAutoplayWalk, AModeThatStaysLockedIsReported) {
  MenuScene scene({2});
  PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
  Complete(scene, {0, 0, 0});
  scene.Build();
  // Silhouette waits for Words instead of Classic: it does not open.
  GameModeSelector* modes = scene.modes();
  modes->gameModes[1]->mainMode = modes->gameModes[2];
  MenuAutoplay autoplay;
  int taps = 0;
  EXPECT_EQ(Walk(scene, autoplay, taps), nullptr);
  ASSERT_TRUE(autoplay.stuck());
  EXPECT_NE(autoplay.problem().find(scene.level(0, 0, 1)->id), std::string::npos) << autoplay.problem();
}

}  // namespace
