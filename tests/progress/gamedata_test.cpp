/*
 * Checks how GameData turns finds into level records. The tests feed it through AddItemCollected,
 * or push records in directly as a file might hold them, and read back through GetLevelInfo and
 * GetLevelItems. They cover completion and replays, lookups that find nothing, and records whose
 * lists are absent.
 */
#include <gtest/gtest.h>

#include "Scripts/Managers/GameData.h"
#include "tests/progress/ProgressTestSupport.h"

using progress_test::Level;

TEST(GameData, FindsAreRecordedPerPlayAndCompletionSticks) {
  GameData data;
  // The steps run on one GameData, so their order matters: the third find fills all three
  // objectives, and the fourth then starts the list again at {4}.
  const struct {
    int32_t objectives, item;
    std::vector<int32_t> items;
    bool completed;
  } steps[] = {
      {3, 2, {2}, false},   {3, 0, {2, 0}, false}, {3, 1, {2, 0, 1}, true},  // the find that completes the level
      {3, 4, {4}, true},  // a replay starts its list again; completion stays
      {3, 0, {4, 0}, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << (&s - steps) << ", item " << s.item);
    data.AddItemCollected("Anna_1_Classic", s.objectives, s.item);
    const GameData::LevelProgress* info = data.GetLevelInfo("Anna_1_Classic");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(*info, Level("Anna_1_Classic", s.completed, s.objectives, s.items));
  }
  EXPECT_EQ(data.allLevelData->size(), 1u);
}

TEST(GameData, LevelsLeftHalfWayKeepTheirFindsAndUnplayedLevelsHaveNone) {
  GameData data;
  data.AddItemCollected("Bruno_2_Words", 5, 3);
  data.AddItemCollected("Bruno_2_Words", 5, 1);
  data.AddItemCollected("Coco_1_Counting", 0, 7);  // a level without objectives never completes
  EXPECT_EQ(*data.GetLevelInfo("Bruno_2_Words"), Level("Bruno_2_Words", false, 5, std::vector<int32_t>{3, 1}));
  EXPECT_FALSE(data.GetLevelInfo("Coco_1_Counting")->wasCompleted);
  EXPECT_EQ(data.GetLevelInfo("Never_1_Played"), nullptr);
  EXPECT_EQ(data.GetLevelItems("Never_1_Played"), nullptr);
  EXPECT_EQ(data.GetLevelInfo("bruno_2_words"), nullptr) << "ids compare ordinally";

  // The caller gets the live list.
  std::vector<int32_t>* items = data.GetLevelItems("Bruno_2_Words");
  ASSERT_NE(items, nullptr);
  items->push_back(9);
  EXPECT_EQ(data.GetLevelInfo("Bruno_2_Words")->itemObjective->size(), 3u);
}

TEST(GameData, RecordsFromFilesWithMissingListsStillTakeFinds) {
  GameData data;
  // With no list at all a lookup has to give null, and the first find has to create the list.
  data.allLevelData.reset();
  EXPECT_EQ(data.GetLevelInfo("A"), nullptr);
  data.AddItemCollected("A", 2, 0);
  ASSERT_TRUE(data.allLevelData);
  // This entry without an id stands ahead of B, so the search for B has to get past it.
  data.allLevelData->push_back(Level(std::nullopt, false, 2, std::nullopt));
  data.allLevelData->push_back(Level("B", false, 2, std::nullopt));
  EXPECT_EQ(data.GetLevelItems("B"), nullptr);
  data.AddItemCollected("B", 2, 1);
  EXPECT_EQ(*data.GetLevelItems("B"), std::vector<int32_t>{1});
}
