// The dialogue catalogue: stage normalisation, the key search, the dialogue pair of each mode,
// numbered groups without repetition, and voice ids.
#include <gtest/gtest.h>

#include <set>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/DialoguesCreator.h"
#include "Scripts/Managers/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/math/Random.h"
#include "tests/dialogue/DialogueTestSupport.h"

using dialogue_test::KeysOnly;
using dialogue_test::LoadTable;
using engine::LogCapture;
using engine::LogLevel;

namespace {

using Keys = std::vector<std::string>;

// Gives each test a world and a catalogue that starts without keys. There is no game manager by
// default: a test that needs the record of used dialogues creates one with NewGameManager.
class DialoguesCreatorTest : public ::testing::Test {
 protected:
  // Empties the process-wide localization table, so that its keys do not reach the next test.
  ~DialoguesCreatorTest() override { engine::Localization::Reset(); }

  void Table(const Keys& keys) {
    LoadTable(KeysOnly(keys));
    // The creator works on its own copy of the keys, so each table load must be followed by a
    // refresh.
    creator.RefreshKeys();
  }
  GameManager* NewGameManager() { return engine::GameObject::Create("GameManager")->AddComponent<GameManager>(); }

  testing_support::TestWorld w;
  DialoguesCreator creator;
};

// An id is the character's code, the normalised stage and a word for the mode, joined by
// underscores. "Sunny Meadow 2 (Clone)" loses its bracket, digit and blanks, and with Kindral and
// Silhouette becomes KD_SunnyMeadow_Shapes. The mode word can differ from the enumerator: Classic
// gives Main and Silhouette gives Shapes.
TEST_F(DialoguesCreatorTest, StageSegmentsAreNormalisedIntoTheFormOfTheKeys) {
  // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): the columns follow the call's arguments
  struct Case {
    CharacterName character;
    std::string stage;
    GameModeName mode;
    std::string expected;
  } cases[] = {
      {CharacterName::Torvex, "SunnyMeadow", GameModeName::Classic, "TX_SunnyMeadow_Main"},
      // Digits, blanks and a trailing "(...)" go.
      {CharacterName::Kindral, "Sunny Meadow 2 (Clone)", GameModeName::Silhouette, "KD_SunnyMeadow_Shapes"},
      {CharacterName::Pellam, "SunnyMeadow12", GameModeName::Words, "PM_SunnyMeadow_Words"},
      // Apostrophes, backticks and replacement characters go.
      {CharacterName::Grumbek, "Sunny'Mea`dow\xEF\xBF\xBD", GameModeName::Flashlight, "GK_SunnyMeadow_Flashlight"},
      // The exceptions apply to the normalised name.
      {CharacterName::Whirlo, "HarborPup", GameModeName::Counting, "WO_HarborPups_Counting"},
      {CharacterName::Torvex, "Harbor Pup 3", GameModeName::Classic, "TX_HarborPups_Main"},
      {CharacterName::Torvex, "LanternsonDisplay", GameModeName::Classic, "TX_LanternsOnDisplay_Main"},
      {CharacterName::Torvex, "Lanterns on Display", GameModeName::Classic, "TX_LanternsOnDisplay_Main"},
      {CharacterName::Torvex, "AlongtheKestrel'sRidge", GameModeName::Classic, "TX_AlongTheKestrelRidge_Main"},
      // Only the whole name is an exception.
      {CharacterName::Torvex, "HarborPupPark", GameModeName::Classic, "TX_HarborPupPark_Main"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(creator.GetAudioLevelId(c.character, c.stage, c.mode), c.expected);
  }
  // The same rules hold when character, stage and mode come in one string: it is split at the
  // underscores, then "Harbor Pup (2)" is cleaned to HarborPup and replaced by its exception,
  // HarborPups.
  DialoguesCreator::LevelParts parts = creator.GetSplitAudioLevelId("Pellam_Harbor Pup (2)_Flashlight");
  EXPECT_EQ(parts, (DialoguesCreator::LevelParts{"PM", "HarborPups", "Flashlight"}));
  EXPECT_EQ(creator.GetAudioLevelId("Whirlo_LanternsonDisplay4_Counting"), "WO_LanternsOnDisplay_Counting");
}

TEST_F(DialoguesCreatorTest, KeySearchIgnoresCaseAndKeepsTableOrder) {
  // The lower-case key with number 2 stands first on purpose: a search that sorted its matches
  // would return them the other way round.
  Table({"tx_harborpups_mainstart_2", "Menu_Play", "TX_HarborPups_MainStart_1", "TX_HarborPups_MainEnd_1"});
  LogCapture log;
  EXPECT_EQ(creator.SearchCoincidences("TX_HarborPups_MainStart"),
            (Keys{"tx_harborpups_mainstart_2", "TX_HarborPups_MainStart_1"}));
  EXPECT_TRUE(log.Contains("Coincidence found [tx_harborpups_mainstart_2]", LogLevel::Info));
  // One line is logged per match, so the menu key and the MainEnd key leave no trace.
  EXPECT_EQ(log.Count("Coincidence found"), 2);
  EXPECT_TRUE(creator.SearchCoincidences("TX_Nowhere").empty());
}

TEST_F(DialoguesCreatorTest, ClassicAndCountingDialoguesComeFromTheirKeys) {
  // KD_Congrats_1 sits between the two TX keys to show that another character's congratulations
  // are left out.
  Table({"TX_HarborPups_MainStart_1", "TX_HarborPups_MainStart_2", "TX_HarborPups_MainEnd_1",
         "TX_HarborPups_Counting_1", "TX_HarborPups_Counting_2", "TX_HarborPups_Counting_3", "TX_Congrats_1",
         "KD_Congrats_1", "TX_Congrats_2"});
  LogCapture log;
  auto classic = creator.GetCharacterDialoguesKey(CharacterName::Torvex, "Harbor Pup 2", GameModeName::Classic);
  // For Classic the opening comes from the stage's MainStart keys and the ending from its MainEnd
  // keys.
  EXPECT_EQ(classic.first, (Keys{"TX_HarborPups_MainStart_1", "TX_HarborPups_MainStart_2"}));
  EXPECT_EQ(classic.second, (Keys{"TX_HarborPups_MainEnd_1"}));
  EXPECT_TRUE(log.Contains("openDialoguesKeys: 2", LogLevel::Info));
  EXPECT_TRUE(log.Contains("endDialoguesKey: 1", LogLevel::Info));

  auto counting = creator.GetCharacterDialoguesKey(CharacterName::Torvex, "HarborPup", GameModeName::Counting);
  EXPECT_EQ(counting.first, (Keys{"TX_HarborPups_Counting_1", "TX_HarborPups_Counting_2", "TX_HarborPups_Counting_3"}));
  // Counting takes its ending from the character's general congratulations and not from keys of
  // the stage.
  EXPECT_EQ(counting.second, (Keys{"TX_Congrats_1", "TX_Congrats_2"}));

  // A stage without keys has no opening dialogue (and the popup will not open).
  auto none = creator.GetCharacterDialoguesKey(CharacterName::Torvex, "Moonbase", GameModeName::Classic);
  EXPECT_TRUE(none.first.empty());
  // The table does hold TX congratulations, but Classic does not fall back on them.
  EXPECT_TRUE(none.second.empty());
}

TEST_F(DialoguesCreatorTest, NumberedGroupsStopAtTheFirstMissingNumber) {
  NewGameManager();
  // The number at the end of a key is its group: 1 holds Hello and Wave, 2 holds Hi. There is no
  // 3, so the search ends there and the 4 is not looked at.
  Table({"TX_Shapes_Hello_1", "TX_Shapes_Hi_2", "TX_Shapes_Bye_4", "TX_Shapes_Wave_1", "TX_Congrats_1"});
  std::set<Keys> seen;
  // The record of used keys is kept from round to round, so the second round must take the group
  // that the first one left, and both groups turn up whatever the seeds pick.
  for (uint32_t seed = 0; seed < 12; ++seed) {
    engine::Random::InitState(seed);
    auto pair = creator.GetCharacterDialoguesKey(CharacterName::Torvex, "AnyStage", GameModeName::Silhouette);
    // The stage has no key in the table and does not need one: Silhouette looks up its dialogues
    // by character and mode.
    EXPECT_EQ(pair.second, (Keys{"TX_Congrats_1"}));
    seen.insert(pair.first);
  }
  // Group 1 holds both of its keys in table order; the key ending in 4 is never reached.
  EXPECT_EQ(seen, (std::set<Keys>{{"TX_Shapes_Hello_1", "TX_Shapes_Wave_1"}, {"TX_Shapes_Hi_2"}}));
}

TEST_F(DialoguesCreatorTest, TwoGroupsPlayOnceEachBeforeTheCycleStartsOver) {
  // Two groups of one key each, so a start key tells which group was chosen.
  Table({"WO_Flashlight_Dark_1", "WO_Flashlight_Dark_2", "WO_Congrats_1"});
  GameManager* gm = NewGameManager();
  std::set<std::string> thirdStarts;
  for (uint32_t seed = 0; seed < 16; ++seed) {
    SCOPED_TRACE(seed);
    // Without this the third start of one seed would count as used in the next, and the first two
    // picks would no longer be free.
    gm->usedDialoguesKeys.clear();  // as after a new launch
    engine::Random::InitState(seed);
    // Each call counts as one play: it returns the first opening key and, as a side effect, adds
    // it to the game manager's record.
    auto start = [&] {
      return creator.GetCharacterDialoguesKey(CharacterName::Whirlo, "Cave", GameModeName::Flashlight).first.at(0);
    };
    std::string first = start(), second = start();
    EXPECT_NE(first, second);
    // The record is filed under character and mode; the stage "Cave" is not part of the key.
    EXPECT_EQ(gm->GetUsedDialoguesKeys()["WO_Flashlight"], (Keys{first, second}));
    // Both used: the list of the group key starts over with the group now chosen.
    std::string third = start();
    EXPECT_EQ(gm->GetUsedDialoguesKeys()["WO_Flashlight"], (Keys{third}));
    thirdStarts.insert(third);
  }
  // Over the 16 seeds both groups come up as the third start, so the new cycle is not tied to one
  // of them.
  EXPECT_EQ(thirdStarts.size(), 2u);
}

TEST_F(DialoguesCreatorTest, AGroupIsUsedWhenItsFirstKeyHoldsAnyUsedKey) {
  GameManager* gm = NewGameManager();
  Table({"KD_Words_Start_1", "KD_Words_Start_2"});
  // Recorded under another group key, and only a part of the first key: still counts.
  gm->AddUsedKey("Somewhere_Else", "Start_1");
  // "Start_1" is contained in KD_Words_Start_1, so group 1 counts as used and group 2 is the only
  // choice left, whatever the seed.
  for (uint32_t seed = 0; seed < 8; ++seed) {
    engine::Random::InitState(seed);
    // Drops what the previous round recorded for this group key. Otherwise group 2 would be used
    // as well, and the cycle would start over with a free choice.
    gm->ResetUsedKey("KD_Words");
    EXPECT_EQ(creator.GetCharacterDialoguesKey(CharacterName::Kindral, "Park", GameModeName::Words).first,
              (Keys{"KD_Words_Start_2"}));
  }
  // The comparison is case-sensitive.
  gm->usedDialoguesKeys.clear();
  // In lower case this does not match KD_Words_Start_1, so group 1 stays free, while the next
  // entry blocks group 2. With one group left, no seed is needed.
  gm->AddUsedKey("Somewhere_Else", "start_1");
  gm->AddUsedKey("Somewhere_Else", "Start_2");
  EXPECT_EQ(creator.GetCharacterDialoguesKey(CharacterName::Kindral, "Park", GameModeName::Words).first,
            (Keys{"KD_Words_Start_1"}));
}

TEST_F(DialoguesCreatorTest, VoiceIdsOfWordsAndCounts) {
  // The character's code comes from the level id, whose stage and mode play no part in the result.
  // "12_Water Bucket-2 (Clone)" loses its digits, underscore, blank, hyphen and bracket and
  // becomes WaterBucket; addWord puts "Word_" in front of it.
  struct Case {
    std::string levelId, wordId;
    bool addWord;
    std::string expected;
  } cases[] = {
      {"Torvex_HarborPup_Words", "WaterBucket", true, "TX_Word_WaterBucket"},
      {"Torvex_HarborPup_Words", "WaterBucket", false, "TX_WaterBucket"},
      {"Kindral_Park_Classic", "12_Water Bucket-2 (Clone)", true, "KD_Word_WaterBucket"},
      {"Grumbek_Park_Classic", "Kite", false, "GK_Kite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wordId);
    EXPECT_EQ(creator.GetWordSoundId(c.levelId, c.wordId, c.addWord), c.expected);
  }
  // The count is appended straight after "Counts", with no underscore and with both digits of 10
  // kept.
  EXPECT_EQ(creator.GetCountingVoiceId("Whirlo_Park_Counting", "3"), "WO_Counts3");
  EXPECT_EQ(creator.GetCountingVoiceId("Pellam_Park_Counting", "10"), "PM_Counts10");
}

TEST_F(DialoguesCreatorTest, VoicesAreSoundAssetsFoundByNameIgnoringCase) {
  EXPECT_EQ(creator.GetVoice("TX_Word_Kite"), nullptr);  // no audio manager
  // The sound asset has a name but no clip: the lookup goes by name alone.
  auto voice = std::make_shared<Varnock::Skelby::AudioConfig>();
  voice->name = "TX_Word_Kite";
  engine::GameObject::Create("AudioManager")->AddComponent<Varnock::Skelby::AudioManager>([&](auto& m) {
    m._loader = std::make_shared<Varnock::Skelby::AudioConfigLoader>();
    m._loader->audioConfigs.push_back(voice);
  });
  // The asset itself is returned, not a copy, although the case of the name differs.
  EXPECT_EQ(creator.GetVoice("tx_word_kite"), voice);
  LogCapture log;
  EXPECT_EQ(creator.GetVoice("TX_Word_Rocket"), nullptr);
}

TEST_F(DialoguesCreatorTest, RefreshKeysFollowsTheTable) {
  Table({"A_1", "B_1"});
  EXPECT_EQ(creator.allKeys, (Keys{"A_1", "B_1"}));
  LoadTable(KeysOnly({"C_1"}));
  // The keys are a snapshot, so loading a new table does not change them until RefreshKeys is
  // called.
  EXPECT_EQ(creator.allKeys, (Keys{"A_1", "B_1"}));
  creator.RefreshKeys();
  EXPECT_EQ(creator.allKeys, (Keys{"C_1"}));
}

}  // namespace
