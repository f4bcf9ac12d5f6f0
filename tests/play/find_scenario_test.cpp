// Playing levels of the real play scene by tapping screen points: finds, saves, completion.
#include <gtest/gtest.h>

#include "Scripts/Gameplay/Score.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using engine::LogCapture;

namespace {

// Plays levels as a player would: taps and drags at screen points go in, and the score, the slots,
// the saved finds and the completion event are checked. The tests build a PlayWorld on a scratch
// directory, describe a level by wanted names and placements, call Play, and then read the bar.
// TapPlaced and Placed take the index of a placement, which need not match the position of an
// objective. A find is scored and saved at the tap, but completion waits until Settle has let the
// flight end, so it matters on which side of Settle a check stands.
class FindScenario : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for every test, so this is set up per test. Two PlayWorlds
  // opened on it within one test share the saved progress, which the resume tests rely on.
  std::string dir = testing_support::ScratchDir("play_find");
};

// Adds each slot's isComplete() as 0 or 1; a null slot counts as 0 instead of being dereferenced.
int CompleteSlots(ObjectiveBar* bar) {
  int n = 0;
  for (auto& s : bar->currentSlots) n += s && s->isComplete();
  return n;
}

}  // namespace

TEST_F(FindScenario, ClassicLevelOfThreeIsPlayedToItsEnd) {
  PlayWorld w(dir);
  // A decoy first, so sibling indices differ from objective positions.
  SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple", "Ball", "Cup"},
                                          {{"Rock", {-2, 2}}, {"Apple", {0, 0}}, {"Ball", {2, 0}}, {"Cup", {4, -2}}});
  w.Play(level);
  ObjectiveBar* bar = w.bar();
  ASSERT_EQ(bar->currentSlots.size(), 3u);
  int completes = 0;
  // Counts the calls rather than setting a flag, so that a second completion of the same play
  // would show up in the last check.
  bar->OnComplete.AddListener([&] { ++completes; });
  ASSERT_TRUE(w.MusicPlaying());

  w.TapPlaced(2);  // Ball: the second slot
  EXPECT_EQ(bar->score, 1);
  EXPECT_EQ(bar->currentSlots[1]->collectedCount(), 1);
  EXPECT_EQ(bar->currentSlots[0]->collectedCount(), 0);
  // Saves hold placement indices in the order of the taps: Ball is placement 2 because of the
  // decoy, although its objective and slot are number 1.
  EXPECT_EQ(w.SavedFinds(level->id), (std::vector<int32_t>{2}));
  w.Settle();
  EXPECT_FALSE(w.Placed(2)->gameObject()->activeSelf());

  w.TapPlaced(1);
  EXPECT_EQ(w.SavedFinds(level->id), (std::vector<int32_t>{2, 1}));
  w.Settle();
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(w.MusicPlaying());

  w.TapPlaced(3);
  // The last find is already saved here, before its flight has ended, so leaving the level at this
  // point would not lose it.
  EXPECT_EQ(w.SavedFinds(level->id), (std::vector<int32_t>{2, 1, 3}));
  EXPECT_EQ(completes, 0);  // the flight has not ended yet
  w.Settle();
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(bar->isComplete);
  EXPECT_FALSE(w.MusicPlaying());
  EXPECT_EQ(CompleteSlots(bar), 3);
  EXPECT_TRUE(level->isCompleted);  // the completion panel opened
  // Two more seconds of play must not raise the completion event again.
  w.world.Run(2);
  EXPECT_EQ(completes, 1);
}

TEST_F(FindScenario, ADecoyAndARepeatedTapFindNothing) {
  PlayWorld w(dir);
  SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple"},
                                          {{"Rock", {-2, 2}}, {"Apple", {1, 0}}, {"Apple", {3, 0}}});
  w.Play(level);
  w.TapPlaced(0);  // not wanted
  EXPECT_EQ(w.bar()->score, 0);
  EXPECT_TRUE(w.SavedFinds(level->id).empty());
  w.TapPlaced(1);
  w.TapPlaced(1);  // still pulsing: the bar has let go of it
  EXPECT_EQ(w.bar()->score, 1);
  EXPECT_EQ(w.SavedFinds(level->id), (std::vector<int32_t>{1}));
  // This Apple matches the wanted template, but the first one has filled the single slot, so it
  // earns no score and stays active.
  w.TapPlaced(2);  // the only slot is taken
  EXPECT_EQ(w.bar()->score, 1);
  EXPECT_TRUE(w.Placed(2)->isActive());
}

TEST_F(FindScenario, TwoObjectivesOfOneTemplateFillTheirSlotsInOrder) {
  PlayWorld w(dir);
  SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple", "Apple", "Ball"},
                                          {{"Apple", {0, 0}}, {"Ball", {2, 0}}, {"Apple", {4, 0}}});
  w.Play(level);
  ObjectiveBar* bar = w.bar();
  // Slots fill in the order of the objectives, not of the placements: the Apple at index 2 is
  // tapped first and goes to slot 0, then the one at index 0 goes to slot 1.
  w.TapPlaced(2);
  EXPECT_EQ(bar->currentSlots[0]->collectedCount(), 1);
  EXPECT_EQ(bar->currentSlots[1]->collectedCount(), 0);
  w.TapPlaced(0);
  EXPECT_EQ(bar->currentSlots[1]->collectedCount(), 1);
  EXPECT_EQ(bar->score, 2);
  EXPECT_EQ(w.SavedFinds(level->id), (std::vector<int32_t>{2, 0}));
}

TEST_F(FindScenario, CountingLevelOfFourCountsIntoOneSlot) {
  PlayWorld w(dir);
  SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Counting", {"Star", "Star", "Star", "Star"},
                                          {{"Star", {-2, 0}}, {"Star", {0, 0}}, {"Star", {2, 0}}, {"Star", {4, 0}}});
  w.Play(level);
  ObjectiveBar* bar = w.bar();
  int completes = 0;
  bar->OnComplete.AddListener([&] { ++completes; });
  // Four objectives still make four slots, but the first one takes the whole amount of 4 and the
  // other three are hidden, so code walking currentSlots meets inactive slots here.
  ASSERT_EQ(bar->currentSlots.size(), 4u);
  UI_ItemSlot* first = bar->currentSlots[0].get();
  EXPECT_EQ(first->maxAmount(), 4);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(bar->currentSlots[i]->gameObject()->activeSelf());
  EXPECT_TRUE(bar->countingText->gameObject()->activeSelf());

  for (int i = 0; i < 3; ++i) {
    w.TapPlaced(i);
    EXPECT_EQ(bar->score, i + 1);
    // The flight has to end before the tick is checked; otherwise a tick wrongly shown on landing
    // after one, two or three finds would go unnoticed.
    w.Settle();
    EXPECT_FALSE(first->CompletedCheckImage->gameObject()->activeSelf()) << "tick after " << i + 1;
  }
  w.TapPlaced(3);
  // The count reaches 4 at the tap, while the tick and the completion event are due only when the
  // last star has landed.
  EXPECT_EQ(first->collectedCount(), 4);
  EXPECT_EQ(completes, 0);
  w.Settle();
  EXPECT_TRUE(first->CompletedCheckImage->gameObject()->activeSelf());
  EXPECT_EQ(completes, 1);
}

TEST_F(FindScenario, ADragLongerThanTheToleranceFindsNothing) {
  PlayWorld w(dir);
  SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple"}, {{"Apple", {2, 0}}});
  w.Play(level);
  Vector2 p = PlayWorld::Screen({2, 0});
  w.world.null.input.PressAt(p);
  w.world.Step();
  w.world.null.input.MoveTo(p + Vector2(30, 0));
  w.world.Step();
  w.world.null.input.MoveTo(p + Vector2(60, 0));
  w.world.Step();
  // Back over the object before letting go: the distance from the press decides.
  w.world.null.input.ReleaseAt(PlayWorld::Screen(w.Placed(0)->transform()->position().xy()) + Vector2(0.4f * 100, 0));
  // At 100 pixels per world unit the release lies 0.4 units, or 40 pixels, right of the object's
  // centre. That is still on the object, but beyond the tap tolerance of 28 pixels at 1080 lines.
  w.world.Step();
  EXPECT_EQ(w.bar()->score, 0);
  EXPECT_TRUE(w.Placed(0)->isActive());
  // A short slip stays a tap.
  Vector2 q = PlayWorld::Screen(w.Placed(0)->transform()->position().xy());
  w.world.null.input.PressAt(q);
  w.world.Step();
  // A slip of (5, 5) is about 7 pixels long, well inside the tolerance.
  w.world.null.input.ReleaseAt(q + Vector2(5, 5));
  w.world.Step();
  EXPECT_EQ(w.bar()->score, 1);
}

TEST_F(FindScenario, ATapOnTheInterfaceFindsNothingBelowIt) {
  PlayWorld w(dir);
  // The left bar covers the screen's left 302 pixels: world x below -6.58 at the start.
  SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple"}, {{"Apple", {-7.5f, 0}}});
  w.Play(level);
  Vector2 p = PlayWorld::Screen({-7.5f, 0});
  // Checks the setup first: x is 960 - 750 = 210, so the tap really lands on the bar. Outside the
  // bar the test would no longer be about the interface blocking it.
  ASSERT_LT(p.x, 290);
  w.world.Tap(p);
  EXPECT_EQ(w.bar()->score, 0);
  EXPECT_TRUE(w.Placed(0)->isActive());
}

TEST_F(FindScenario, TheTopmostItemBySortingOrderIsClicked) {
  struct Case {
    int orderA, orderB;
    int clicked;  // which placement gets the click
  };
  // The same two placements are played with their orders swapped, which shows that the sorting
  // order decides and not the position in the list.
  for (Case c : {Case{5, 7, 1}, Case{7, 5, 0}}) {
    PlayWorld w(testing_support::ScratchDir("play_topmost"));
    SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple", "Ball"},
                                            {{"Apple", {0, 0}, c.orderA}, {"Ball", {0.3f, 0.2f}, c.orderB}});
    w.Play(level);
    int clicks[2] = {0, 0};
    // i is captured by value because the listener runs after this loop has ended; clicks outlives
    // the taps and can be captured by reference.
    for (int i = 0; i < 2; ++i) w.Placed(i)->OnClick.AddListener([&clicks, i] { ++clicks[i]; });
    // The point is halfway between the centres (0, 0) and (0.3, 0.2), so it lies on both objects.
    w.world.Tap(PlayWorld::Screen({0.15f, 0.1f}));
    EXPECT_EQ(clicks[c.clicked], 1) << c.orderA << " vs " << c.orderB;
    EXPECT_EQ(clicks[1 - c.clicked], 0);
  }
  // A decoy on top hides the objective below it.
  PlayWorld w(testing_support::ScratchDir("play_topmost"));
  SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple"},
                                          {{"Apple", {0, 0}, 1}, {"Rock", {0, 0}, 3}});
  w.Play(level);
  // Rock has order 3 against the Apple's 1 and takes the click; the click does not pass through to
  // the objective.
  w.world.Tap(PlayWorld::Screen({0, 0}));
  EXPECT_EQ(w.bar()->score, 0);
}

TEST_F(FindScenario, ALevelLeftAfterTwoOfFiveFindsResumes) {
  std::vector<Place> places = {
      {"Apple", {-2, 0}}, {"Ball", {0, 0}}, {"Cup", {2, 0}}, {"Drum", {4, 0}}, {"Egg", {4, 3}}};
  std::vector<std::string> wanted = {"Apple", "Ball", "Cup", "Drum", "Egg"};
  {
    // The inner scope destroys this world before the next one opens the same directory, as closing
    // the game would.
    PlayWorld w(dir);
    SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", wanted, places);
    w.Play(level);
    w.TapPlaced(3);
    w.TapPlaced(1);
    w.Settle();
  }
  PlayWorld w(dir);  // a relaunch on the same progress file
  SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", wanted, places);
  // The capture has to exist before Play, since the restored finds are logged while the level
  // loads.
  LogCapture log;
  int completes = 0;
  w.Play(level);
  ObjectiveBar* bar = w.bar();
  bar->OnComplete.AddListener([&] { ++completes; });
  EXPECT_TRUE(log.Contains("416463 -> Saved Items Count: 2"));
  EXPECT_TRUE(log.Contains("Encontrado: Drum"));
  EXPECT_TRUE(log.Contains("Encontrado: Ball"));
  EXPECT_EQ(bar->score, 2);
  EXPECT_FALSE(w.Placed(1)->gameObject()->activeSelf());
  EXPECT_FALSE(w.Placed(3)->gameObject()->activeSelf());
  EXPECT_TRUE(w.Placed(0)->gameObject()->activeSelf());
  EXPECT_EQ(w.lm()->GetSceneItems().size(), 3u);  // restored finds are left out
  EXPECT_EQ(bar->scoreText->currentScoreText->text(), "2");
  // The two complete slots went to the end of the list.
  engine::Transform* list = bar->transform();
  // Sibling order is what the player sees in the list; currentSlots is not consulted for these
  // checks.
  int n = list->childCount();
  EXPECT_TRUE(list->GetChild(n - 1)->gameObject()->GetComponent<UI_ItemSlot>()->isComplete());
  EXPECT_TRUE(list->GetChild(n - 2)->gameObject()->GetComponent<UI_ItemSlot>()->isComplete());
  EXPECT_FALSE(list->GetChild(0)->gameObject()->GetComponent<UI_ItemSlot>()->isComplete());
  // Restoring finds must not count as completing the level, even after some time has passed.
  w.world.Run(1);
  EXPECT_EQ(completes, 0);
  // The play goes on from there and saves on top of the restored finds.
  w.TapPlaced(0);
  EXPECT_EQ(bar->score, 3);
  // New finds are appended to the restored ones: 3 and 1 from the first run, then 0.
  EXPECT_EQ(w.SavedFinds(level->id), (std::vector<int32_t>{3, 1, 0}));
}

TEST_F(FindScenario, SavedListsOfEveryoneOrOfNoPlacedObjectRestoreNothingWrong) {
  std::vector<Place> places = {{"Apple", {-2, 0}}, {"Ball", {0, 0}}};
  {
    PlayWorld w(dir);
    SceneLevelInfo* level = w.content.Level("Torvex_Meadow_Classic", {"Apple", "Ball"}, places);
    w.Play(level);
    w.TapPlaced(0);
    w.TapPlaced(1);
    w.Settle();
    // An index the level no longer has, written by an older content.
    w.save->gameData()->AddItemCollected("Torvex_Meadow_Silhouette", 2, 7);
    // The entry was added to the data in memory, so it has to be written out for the next
    // PlayWorld to load it.
    w.save->SaveData();
  }
  PlayWorld w(dir);
  SceneLevelInfo* full = w.content.Level("Torvex_Meadow_Classic", {"Apple", "Ball"}, places);
  w.Play(full);
  EXPECT_EQ(w.bar()->score, 0);  // everything was found last time: a new play
  EXPECT_TRUE(w.Placed(0)->gameObject()->activeSelf());

  SceneLevelInfo* changed = w.content.Level("Torvex_Meadow_Silhouette", {"Apple", "Ball"}, places);
  LogCapture log;
  w.Play(changed);
  EXPECT_EQ(w.bar()->score, 0);
  // The logged count is that of the saved entries: index 7 is counted although the level has only
  // placements 0 and 1, and the score stays 0.
  EXPECT_TRUE(log.Contains("416463 -> Saved Items Count: 1"));
  EXPECT_TRUE(w.Placed(0)->gameObject()->activeSelf());
  EXPECT_TRUE(w.Placed(1)->gameObject()->activeSelf());
}
