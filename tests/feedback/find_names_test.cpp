// Every find is named aloud, with the music lowered under the name; a tap on a slot of the bar
// says the name again; a counting level shows the number of each find rising from it, as its
// voice says the number.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Gameplay/FindNumeral.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/feedback/FeedbackFixture.h"

using namespace feedback_test;
using Varnock::Skelby::AudioManager;

namespace {

class FindNames : public ::testing::Test {
 protected:
  FeedbackWorld w{testing_support::ScratchDir("feedback_names")};
  const float ducked = std::pow(10.0f, AudioManager::kDuckDb / 20.0f);

  void Voices(std::initializer_list<const char*> names) {
    for (const char* name : names) w.Catalogue(name, AudioMixerChannels::Voice);
  }
  void Play(const std::string& id, const std::vector<std::string>& objectives, const std::vector<Place>& placed) {
    w.Play(w.content.Level(id, objectives, placed));
    w.bar()->ActiveVoice(true);  // as when the start dialogue is closed
    w.world.Run(0.5f);
  }
};

}  // namespace

TEST_F(FindNames, EveryModeNamesItsFindsOverTheLoweredMusic) {
  Voices({"TX_Word_Apple", "TX_Word_Ball"});
  for (const char* mode : {"Classic", "Silhouette", "Words", "Flashlight"}) {
    SCOPED_TRACE(mode);
    w.world.null.audio.ClearPlayed();
    Play(std::string("Torvex_Meadow_") + mode, {"Apple", "Ball"}, {{"Apple", {0, 0}}, {"Ball", {3, 0}}});
    ASSERT_FLOAT_EQ(w.MusicGain(), 1.0f);
    w.TapPlaced(0);
    w.world.Run(0.2f);
    EXPECT_EQ(w.Starts("TX_Word_Apple"), 1);
    EXPECT_NEAR(w.MusicGain(), ducked, 1e-3);
    w.world.Run(2.5f);
    EXPECT_FLOAT_EQ(w.MusicGain(), 1.0f);
    EXPECT_EQ(w.Starts("TX_Word_Ball"), 0);
  }
}

TEST_F(FindNames, ATapOnASlotSaysItsNameAgainOnlyOnceVoicesSpeak) {
  Voices({"TX_Word_Apple", "TX_Word_Ball"});
  w.Play(w.content.Level("Torvex_Meadow_Classic", {"Apple", "Ball"}, {{"Apple", {0, 0}}, {"Ball", {3, 0}}}));
  Vector2 ball = FeedbackWorld::ScreenOf(w.bar()->currentSlots[1].get());
  w.world.Tap(ball);
  EXPECT_EQ(w.Starts("TX_Word_Ball"), 0) << "the start dialogue has not been closed";
  w.bar()->ActiveVoice(true);
  w.world.Tap(ball);
  EXPECT_EQ(w.Starts("TX_Word_Ball"), 1);
  w.world.Tap(ball);  // again before the name ended: it starts over, never twice at once
  EXPECT_EQ(w.Starts("TX_Word_Ball"), 2);
  EXPECT_EQ(w.Sounding("TX_Word_Ball"), 1);
  EXPECT_EQ(w.Starts("TX_Word_Apple"), 0);
  // A slot's name is said again after its object was found, too.
  w.TapPlaced(1);
  w.Settle();
  EXPECT_EQ(w.Starts("TX_Word_Ball"), 3);
  w.world.Tap(FeedbackWorld::ScreenOf(w.bar()->currentSlots[1].get()));
  EXPECT_EQ(w.Starts("TX_Word_Ball"), 4);
  EXPECT_EQ(w.bar()->score, 1);
}

TEST_F(FindNames, ACountingLevelShowsEachNumberRisingFromItsFind) {
  Voices({"TX_Counts1", "TX_Counts2", "TX_Counts3", "TX_Word_Star"});
  // The second star stands just above the first, in the way of the first one's number.
  Play("Torvex_Lake_Counting", {"Star", "Star", "Star"}, {{"Star", {0, -2}}, {"Star", {0, -0.6f}}, {"Star", {4, 0}}});
  auto* numerals = GameObject::FindObjectOfType<FindNumeral>();
  ASSERT_TRUE(numerals);
  w.TapPlaced(0);
  EXPECT_EQ(w.Starts("TX_Counts1"), 1);
  EXPECT_EQ(w.Starts("TX_Word_Star"), 0) << "a count is said, not the name";
  ASSERT_EQ(numerals->labels().size(), 1u);
  engine::Text* one = numerals->labels()[0].get();
  EXPECT_EQ(one->text(), "1");
  auto y = [](engine::Text* t) { return static_cast<engine::RectTransform*>(t->transform())->anchoredPosition().y; };
  float start = y(one);
  EXPECT_NEAR(FeedbackWorld::ScreenOf(one).x, PlayWorld::Screen({0, -2}).x, 2);
  w.world.Run(0.3f);
  EXPECT_GT(y(one), start + 40) << "the number rises";
  // The number floats over the second star without taking its tap.
  w.TapPlaced(1);
  EXPECT_EQ(w.bar()->score, 2);
  EXPECT_EQ(w.Starts("TX_Counts2"), 1);
  ASSERT_EQ(numerals->labels().size(), 2u);
  EXPECT_EQ(numerals->labels()[1]->text(), "2");
  w.world.Run(1.2f);
  EXPECT_FALSE(one->gameObject()->activeSelf()) << "the number is gone once it faded";
  w.TapPlaced(2);
  EXPECT_EQ(numerals->labels().size(), 2u) << "a faded label is used again";
  EXPECT_EQ(w.Starts("TX_Counts3"), 1);
}
