// Building levels from content that is not what it should be: placements that cannot be built,
// and saved finds that no longer fit the level. The level must stay winnable either way.
#include <gtest/gtest.h>

#include "Scripts/Gameplay/Score.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using engine::LogCapture;

namespace {

class LevelBuildScenario : public ::testing::Test {
 protected:
  std::string dir = testing_support::ScratchDir("play_build");
};

/// Taps each placed object in turn, letting every flight end; returns how often the bar completed.
int TapAll(PlayWorld& w, const std::vector<int>& placed) {
  int completes = 0;
  w.bar()->OnComplete.AddListener([&] { ++completes; });
  for (int i : placed) {
    w.TapPlaced(i);
    w.Settle();
  }
  return completes;
}

}  // namespace

TEST_F(LevelBuildScenario, APlacementThatCannotBeBuiltCostsOnlyItself) {
  PlayWorld w(dir);
  SceneLevelInfo* level = w.content.Level(
      "Torvex_Meadow_Classic", {"Apple", "Ball", "Cup", "Drum"},
      {{"Apple", {-4, 0}}, {"Drum", {-2, 0}}, {"Ball", {0, 0}}, {"Rock", {2, 0}}, {"Cup", {4, 0}}});
  // The only Drum names a template the content does not have; the Rock's template carries no Item.
  level->levels[1].objectTemplate = {};
  level->levels[1].templateName = "Drumm";
  GameObject* bare = GameObject::CreateTemplate("Rock");
  level->levels[3].objectTemplate = bare;
  level->objectives.push_back({});  // an objective naming no template
  LogCapture log;
  w.Play(level);

  EXPECT_TRUE(
      log.Contains("Level Torvex_Meadow_Classic: placement 1 is left out: it names no object template ('Drumm')",
                   engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("placement 3 is left out: its template Rock carries no Item"));
  EXPECT_TRUE(log.Contains("objective 3 is left out: no placed object 'Drum' is left to find for it"));
  EXPECT_TRUE(log.Contains("objective 4 is left out: it names no object template"));
  // Every other object is built at its placement's sibling index; the bar counts what can be found.
  ASSERT_EQ(w.items()->childCount(), 5);
  for (int i : {0, 2, 4}) EXPECT_TRUE(w.Placed(i) && w.Placed(i)->isActive()) << i;
  EXPECT_EQ(w.lm()->GetSceneItems().size(), 3u);
  ASSERT_EQ(w.bar()->currentSlots.size(), 3u);
  EXPECT_EQ(w.bar()->scoreText->targetScoreText->text(), "/3");

  EXPECT_EQ(TapAll(w, {2, 0, 4}), 1);
  EXPECT_EQ(w.SavedFinds(level->id), (std::vector<int32_t>{2, 0, 4}));
  EXPECT_TRUE(w.save->gameData()->GetLevelInfo(level->id)->wasCompleted);
}

TEST_F(LevelBuildScenario, SavedFindsAreRestoredUpToTheObjectivesAndThePlayCanStillBeWon) {
  // Apple, Ball and Cup are wanted; the Egg at index 3 is a decoy.
  const std::vector<Place> places = {{"Apple", {-3, 0}}, {"Ball", {-1, 0}}, {"Cup", {1, 0}}, {"Egg", {3, 0}}};
  struct Case {
    const char* what;
    std::vector<int32_t> saved;
    std::vector<int32_t> restored;  // shown as found at the start
  };
  std::vector<int32_t> million(1'000'000, 1);
  const Case cases[] = {
      {"longer, naming every objective: a finished play", {0, 1, 2, 0}, {}},
      {"longer, with a decoy among the first", {1, 3, 2, 0, 1}, {1, 2}},
      {"one find repeated", {1, 1, 1, 1}, {1}},
      {"a million times one find", million, {1}},
      {"an index the level does not have", {7}, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayWorld w(dir + "/" + std::to_string(n++));
    SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple", "Ball", "Cup"}, places);
    w.save->LoadData();
    GameData::LevelProgress record;
    record.id = level->id;
    record.objectivesCount = 3;
    record.itemObjective = c.saved;
    w.save->gameData()->allLevelData->push_back(record);
    LogCapture log;
    w.Play(level);

    EXPECT_EQ(w.bar()->score, static_cast<int>(c.restored.size()));
    EXPECT_EQ(log.Count("Encontrado: "), static_cast<int>(c.restored.size()));
    EXPECT_EQ(*w.save->gameData()->GetLevelItems(level->id), c.restored);
    std::vector<int> rest;
    for (int i = 0; i < 3; ++i) {
      bool restored = std::find(c.restored.begin(), c.restored.end(), i) != c.restored.end();
      EXPECT_EQ(w.Placed(i)->gameObject()->activeSelf(), !restored) << i;
      if (!restored) rest.push_back(i);
    }
    EXPECT_EQ(TapAll(w, rest), 1);
    EXPECT_EQ(w.SavedFinds(level->id).size(), 3u);
    EXPECT_TRUE(w.save->gameData()->GetLevelInfo(level->id)->wasCompleted);
  }
}
