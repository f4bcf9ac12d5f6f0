// Levels played under the grown-ups' choices: with motion reduced every find lands in its slot at
// once and the level completes and saves; a level asked to hold 3 or 6 objects completes, counts,
// scores and saves after that many finds, in every kind of bar.
#include <gtest/gtest.h>

#include "Scripts/Managers/ParentSettings.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Motion.h"
#include "engine/core/Preferences.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;

namespace {

// Lays the names out on one line two units apart, starting at x = -6, so eight of them end at x =
// 8 and none overlap at the same point. A name's index here is also the index that TapPlaced
// takes.
std::vector<Place> Row(const std::vector<std::string>& names) {
  std::vector<Place> out;
  for (size_t i = 0; i < names.size(); ++i) out.push_back({names[i], {-6.0f + 2.0f * static_cast<float>(i), 0}});
  return out;
}

// Flushes the save and reads the file back, so the checks see what is on disk and not the
// manager's state in memory. An id without a record gives a default LevelProgress.
GameData::LevelProgress SavedRecord(PlayWorld& w, const std::string& id) {
  w.save->Flush();
  GameData data;
  std::string error;
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not compile
  // in a function that returns one.
  EXPECT_TRUE(nrbf::ReadFile(w.save->FilePath(), data, &error)) << error;
  const GameData::LevelProgress* r = data.GetLevelInfo(id);
  // Returned as a copy: the record belongs to the local data, which is gone once this returns.
  return r ? *r : GameData::LevelProgress{};
}

TEST(ParentsChoices, WithMotionReducedEachFindIsInItsSlotInTheNextFrameAndTheLevelCompletes) {
  PlayWorld w(testing_support::ScratchDir("play_reduced_motion"));
  engine::PlayerPrefs::SetInt(SaveKey::REDUCED_MOTION, 1);
  ParentSettings::Apply();
  // Rock is placed but not wanted, so the wanted objects have placed indices 1 to 3 and not their
  // positions in the objective list.
  SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple", "Ball", "Cup"},
                                          Row({"Rock", "Apple", "Ball", "Cup"}));
  w.Play(level);
  ObjectiveBar* bar = w.bar();
  int completes = 0;
  bar->OnComplete.AddListener([&] { ++completes; });
  for (int placed : {2, 1, 3}) {
    SCOPED_TRACE(placed);
    w.TapPlaced(placed);
    // One frame instead of Settle: a find that still flew to its slot would be active here and
    // fail the next check.
    w.world.Step();
    EXPECT_FALSE(w.Placed(placed)->gameObject()->activeSelf()) << "landed and put away";
  }
  for (auto& slot : bar->currentSlots) EXPECT_TRUE(slot->isComplete());
  w.world.Step();
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(bar->isComplete);
  EXPECT_EQ(bar->score, 3);
  EXPECT_TRUE(SavedRecord(w, level->id).wasCompleted);
  // Finds are saved as placed indices in the order they were tapped, not sorted.
  EXPECT_EQ(w.SavedFinds(level->id), (std::vector<int32_t>{2, 1, 3}));
  w.world.Run(3);
  EXPECT_TRUE(level->isCompleted) << "the completion panel opened";
}

// A Counting level's objectives are all one object: asked for 3, the child counts to 3.
TEST(ParentsChoices, AFewerObjectsLevelCompletesCountsAndSavesAfterThatManyFinds) {
  struct Case {
    const char* mode;
    int asked;
    std::vector<std::string> objectives;
    // Slots expected in the bar. Asking for 0 sets no limit, so the last case expects all 8.
    size_t slots;
  };
  const std::vector<std::string> eight{"Apple", "Ball", "Cup", "Drum", "Egg", "Fan", "Gem", "Hat"};
  const std::vector<std::string> stars(8, "Star");
  for (const Case& c : {Case{"Classic", 3, eight, 3}, Case{"Silhouette", 6, eight, 6}, Case{"Words", 3, eight, 3},
                        Case{"Flashlight", 3, eight, 3}, Case{"Counting", 3, stars, 3}, Case{"Classic", 0, eight, 8}}) {
    SCOPED_TRACE(std::string(c.mode) + " asking " + std::to_string(c.asked));
    // Mode and number are both in the folder name, so the two Classic cases do not share a save.
    PlayWorld w(testing_support::ScratchDir(std::string("play_fewer_") + c.mode + std::to_string(c.asked)));
    engine::PlayerPrefs::SetInt(SaveKey::OBJECTS_PER_LEVEL, c.asked);
    SceneLevelInfo* level = w.content.Level(std::string("Torvex_Meadow_") + c.mode, c.objectives, Row(c.objectives));
    w.Play(level);
    ObjectiveBar* bar = w.bar();
    ASSERT_EQ(bar->currentSlots.size(), c.slots);
    int completes = 0;
    bar->OnComplete.AddListener([&] { ++completes; });
    const int finds = static_cast<int>(c.slots);
    // An object that was not asked for is a decoy: a tap on it finds nothing. (In Counting every
    // star counts, whichever three they are.)
    if (c.asked > 0 && std::string(c.mode) != "Counting") {
      // With 3 asked, indices 0 to 2 are wanted and index 3, Drum, is the first decoy. The case
      // asking 0 must skip this, as index 8 would be past the last object.
      w.TapPlaced(finds);
      w.Settle();
      EXPECT_EQ(bar->score, 0);
    }
    for (int i = 0; i < finds; ++i) {
      // Checked before every tap, the last included, so completion can only come from the final
      // find.
      EXPECT_EQ(completes, 0);
      w.TapPlaced(i);
      w.Settle();
      EXPECT_EQ(bar->score, i + 1);
    }
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(bar->isComplete);
    GameData::LevelProgress saved = SavedRecord(w, level->id);
    EXPECT_TRUE(saved.wasCompleted);
    EXPECT_EQ(saved.objectivesCount, finds);
    EXPECT_EQ(saved.itemObjective->size(), static_cast<size_t>(finds));
  }
}

// Two worlds run one after the other on the same folder, so the second meets the first one's save.
// The inner block destroys the first world before the second is built.
TEST(ParentsChoices, AFinishedShortPlayIsNotTakenForAStartedLongOne) {
  const std::string dir = testing_support::ScratchDir("play_fewer_then_all");
  const std::vector<std::string> five{"Apple", "Ball", "Cup", "Drum", "Egg"};
  {
    PlayWorld w(dir);
    engine::PlayerPrefs::SetInt(SaveKey::OBJECTS_PER_LEVEL, 3);
    SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", five, Row(five));
    w.Play(level);
    for (int i = 0; i < 3; ++i) w.TapPlaced(i);
    w.Settle();
    ASSERT_TRUE(w.bar()->isComplete);
    engine::PlayerPrefs::SetInt(SaveKey::OBJECTS_PER_LEVEL, 0);
    engine::PlayerPrefs::Save();
  }
  PlayWorld w(dir);
  SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", five, Row(five));
  w.Play(level);
  ObjectiveBar* bar = w.bar();
  ASSERT_EQ(bar->currentSlots.size(), 5u);
  EXPECT_EQ(bar->score, 0) << "a new play of all five starts from nothing";
  // Egg was not among the three finds of the short play, so its index can only come from this one.
  w.TapPlaced(4);
  GameData::LevelProgress saved = SavedRecord(w, level->id);
  EXPECT_TRUE(saved.wasCompleted) << "the earlier completion is kept";
  // The new play's finds replace the old ones: 4 alone, not 0, 1, 2, 4.
  EXPECT_EQ(*saved.itemObjective, std::vector<int32_t>{4});
  EXPECT_EQ(saved.objectivesCount, 5);
}

}  // namespace
