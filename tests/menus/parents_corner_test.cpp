// The parents' corner: reached from the settings through the age gate, each row stepping through
// its values into the store; the stored choices read back, and anything else falls back to how
// the game plays without them; pictures of the page in English, Russian (long words), Arabic and
// Japanese.
#include <gtest/gtest.h>

#include <utility>

#include "Scripts/Audio/GameAudioMixer.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/ParentSettings.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/AgePanel.h"
#include "Scripts/Menues/ParentsCorner.h"
#include "Scripts/Menues/SettingsMenu.h"
#include "Scripts/Menues/YearSlider.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Motion.h"
#include "engine/core/Preferences.h"
#include "engine/localization/Language.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"
#include "tests/menus/MenuFixture.h"
#include "tests/menus/MenuWorld.h"

using namespace engine;
using menus_test::MenuScene;

namespace {

// Drives the parents' corner by taps on a menu scene with a fixed year and its own small text
// table, then checks the page against the stored preferences, the motion flag and the audio mixer.
// Reach walks from the main screen through settings and age gate, so it needs the main screen in
// front and the popup closed. Value and Shown then address a row by its number, the first for
// tapping and the second for reading. Later tests go below the page to ParentSettings itself, and
// the last one photographs the page in the full game.
class ParentsCornerPage : public ::testing::Test {
 protected:
  ParentsCornerPage() {
    // A fixed year keeps the gate's answer the same whenever the tests run: 13 taps down from 2030
    // pick 2017.
    YearSlider::currentYear = [] { return 2030; };
    // The page's own words, in English.
    std::string csv = "Key";
    for (std::string_view name : kLanguageNames) csv += "," + std::string(name);
    csv += "\n";
    // Every row needs as many columns as the header. The key, the English text and kLanguageCount
    // - 1 commas give that, with the other languages left empty.
    for (auto [key, text] : {std::pair{"Parents_On", "On"}, std::pair{"Parents_Off", "Off"},
                             std::pair{"Parents_All", "All"}, std::pair{"Parents_Seconds", "{0} s"}})
      csv += std::string(key) + "," + text + std::string(kLanguageCount - 1, ',') + "\n";
    Localization::Instance().LoadText(csv, "parents test texts");
    scene.Build();
  }
  // The year hook is static and outlives the fixture, so it is cleared here or later tests would
  // inherit 2030.
  ~ParentsCornerPage() override { YearSlider::currentYear = nullptr; }
  GameObject* Under(const char* parent, const char* name) { return scene.Find(scene.Find(parent), name); }
  GameObject* Value(int row) {
    return Under("ParentsCorner", ("Row" + std::to_string(row)).c_str())->transform()->Find("Value")->gameObject();
  }
  std::string Shown(int row) { return Value(row)->GetComponentInChildren<Text>()->text(); }
  /// Opens the corner from the settings, answering the age gate with an age of `years`.
  void Reach(int years) {
    scene.Tap(Under("MainScreen", "Settings"));
    scene.world.Run(0.3f);
    scene.Tap(Under("SettingsPopup", "Parents"));
    scene.world.Run(0.5f);
    // One tap on Down lowers the year by one, so the number of taps is the age given.
    for (int i = 0; i < years; ++i) scene.Tap(Under("AgePanel", "Down"));
    scene.Tap(Under("AgePanel", "Ok"));
    scene.world.Run(0.5f);
  }

  MenuScene scene;
};

TEST_F(ParentsCornerPage, OnlyAGrownUpGetsInAndTheSettingsGiveWay) {
  Reach(13);
  EXPECT_FALSE(scene.Find("ParentsCorner")->activeSelf());
  EXPECT_TRUE(scene.Find("SettingsPopup")->activeSelf());
  // The refused visit leaves the popup open. It must be closed first, because Reach starts again
  // from the Settings button on the main screen.
  scene.Tap(Under("SettingsPopup", "Close"));
  Reach(30);
  EXPECT_TRUE(scene.Find("ParentsCorner")->activeSelf());
  EXPECT_FALSE(scene.Find("SettingsPopup")->activeSelf());
  scene.Tap(Under("ParentsCorner", "Close"));
  EXPECT_FALSE(scene.Find("ParentsCorner")->activeSelf());
}

TEST_F(ParentsCornerPage, EachRowStepsThroughItsValuesIntoTheStore) {
  Reach(30);
  ASSERT_TRUE(scene.Find("ParentsCorner")->activeSelf());
  // The defaults are how the game plays without the page.
  EXPECT_EQ(Shown(0), "Off");
  EXPECT_EQ(Shown(1), "Off");
  EXPECT_EQ(Shown(2), "30 s");
  EXPECT_EQ(Shown(3), "On");
  EXPECT_EQ(Shown(4), "All");

  // One tap on a row, with the number the store must then hold and the text the row must then
  // show.
  struct Step {
    int row;
    const char* key;
    int stored;
    const char* shown;
  };
  // The order matters, since each tap goes on from the value the one before left. Row 2 runs its
  // whole round from 30: 60, 0, 15, 30. Row 4 starts at 0, shown as All, and goes 3, 6, 0. Row 3
  // is stored the other way about: its key means muted, so 1 shows as Off.
  for (const Step& s : {Step{0, SaveKey::REDUCED_MOTION, 1, "On"}, Step{0, SaveKey::REDUCED_MOTION, 0, "Off"},
                        Step{1, SaveKey::LEFT_HANDED, 1, "On"}, Step{2, SaveKey::HINT_DELAY, 60, "60 s"},
                        Step{2, SaveKey::HINT_DELAY, 0, "Off"}, Step{2, SaveKey::HINT_DELAY, 15, "15 s"},
                        Step{2, SaveKey::HINT_DELAY, 30, "30 s"}, Step{3, SaveKey::MUTE_VOICE_KEY, 1, "Off"},
                        Step{4, SaveKey::OBJECTS_PER_LEVEL, 3, "3"}, Step{4, SaveKey::OBJECTS_PER_LEVEL, 6, "6"},
                        Step{4, SaveKey::OBJECTS_PER_LEVEL, 0, "All"}}) {
    SCOPED_TRACE(std::string(s.key) + " -> " + s.shown);
    scene.Tap(Value(s.row));
    // No row stores -99, so a tap that wrote nothing cannot pass for a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt(s.key, -99), s.stored);
    EXPECT_EQ(Shown(s.row), s.shown);
  }
  // The left-hand switch is the play layout's key, as the layout reads it.
  EXPECT_EQ(std::string(SaveKey::LEFT_HANDED), "leftHanded");
  // Row 1 was tapped just once, so its 1 is still there to be read by the plain key.
  EXPECT_EQ(PlayerPrefs::GetInt("leftHanded", 0), 1);

  // Motion and voices act at once; the voices' switch leaves effects and music as they are.
  scene.Tap(Value(0));
  EXPECT_TRUE(Motion::Reduced());
  scene.Tap(Value(0));
  EXPECT_FALSE(Motion::Reduced());
  AudioMixerPtr mixer = Varnock::Skelby::GameAudioMixer();
  ASSERT_TRUE(mixer);
  auto volume = [&](const char* p) {
    // Starting at 1, a value none of the checks expect, keeps a failed read from looking like full
    // volume or silence.
    float v = 1;
    EXPECT_TRUE(mixer->GetFloat(p, v));
    return v;
  };
  // The voices are silent here because the loop above left row 3 on Off.
  EXPECT_EQ(volume("Voice_Volume"), AudioMixer::kMinDecibels);
  EXPECT_EQ(volume("SFX_Volume"), 0);
  EXPECT_EQ(volume("Music_Volume"), 0);
  scene.Tap(Value(3));
  EXPECT_EQ(volume("Voice_Volume"), 0);
  // Switched off once more, so that the reopened page has a choice other than the default to show.
  scene.Tap(Value(3));

  // Opened again, the page shows what is stored.
  scene.Tap(Under("ParentsCorner", "Close"));
  // Written while the page is closed and past its rows. The page last showed All, so a 6 on
  // reopening can only come from the store.
  PlayerPrefs::SetInt(SaveKey::OBJECTS_PER_LEVEL, 6);
  Reach(30);
  EXPECT_EQ(Shown(1), "On");
  EXPECT_EQ(Shown(3), "Off");
  EXPECT_EQ(Shown(4), "6");
}

TEST_F(ParentsCornerPage, TheStoredChoicesReadBackAndOddValuesFallBackToTheDefaults) {
  // Every field is set away from its default, so a choice that was lost and one that was kept
  // cannot be mistaken for each other.
  ParentSettings chosen;
  chosen.reducedMotion = true;
  chosen.leftHanded = true;
  chosen.voicesOn = false;
  chosen.hintDelaySeconds = 0;
  chosen.objectsPerLevel = 3;
  chosen.Save();
  PlayerPrefs::Save();
  EXPECT_EQ(ParentSettings::Load(), chosen);
  EXPECT_TRUE(Motion::Reduced());

  // A hand-edited or damaged value costs only its own choice, with a line naming the key.
  struct Odd {
    const char* key;
    int value;
  };
  // The switches take only 0 and 1, so 2, -1 and 7 are odd. 45 lies between the allowed delays 30
  // and 60, and 4 between the allowed counts 3 and 6: a value in range but off the list is refused
  // too, not rounded.
  for (const Odd& o : {Odd{SaveKey::REDUCED_MOTION, 2}, Odd{SaveKey::LEFT_HANDED, -1}, Odd{SaveKey::MUTE_VOICE_KEY, 7},
                       Odd{SaveKey::HINT_DELAY, 45}, Odd{SaveKey::HINT_DELAY, -15}, Odd{SaveKey::OBJECTS_PER_LEVEL, 4},
                       Odd{SaveKey::OBJECTS_PER_LEVEL, 1000}}) {
    SCOPED_TRACE(std::string(o.key) + "=" + std::to_string(o.value));
    // Saving again wipes out the previous round's odd value, so each load meets exactly one.
    chosen.Save();
    PlayerPrefs::SetInt(o.key, o.value);
    // Capturing starts after the writes, so the line counted below belongs to Load alone.
    LogCapture log;
    ParentSettings read = ParentSettings::Load();
    ParentSettings expected = chosen;
    const ParentSettings defaults;
    // As a std::string the key is compared by its text; two const char pointers would be compared
    // by address.
    const std::string key = o.key;
    if (key == SaveKey::REDUCED_MOTION) expected.reducedMotion = defaults.reducedMotion;
    if (key == SaveKey::LEFT_HANDED) expected.leftHanded = defaults.leftHanded;
    if (key == SaveKey::MUTE_VOICE_KEY) expected.voicesOn = defaults.voicesOn;
    if (key == SaveKey::HINT_DELAY) expected.hintDelaySeconds = defaults.hintDelaySeconds;
    if (key == SaveKey::OBJECTS_PER_LEVEL) expected.objectsPerLevel = defaults.objectsPerLevel;
    EXPECT_EQ(read, expected);
    // This has to stop the test on failure, because the message further down reads lines()[0].
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("\"" + key + "\" holds " + std::to_string(o.value))) << log.lines()[0].text;
  }
  // A value of another type too.
  chosen.Save();
  PlayerPrefs::SetString(SaveKey::HINT_DELAY, "soon");
  EXPECT_EQ(ParentSettings::Load().hintDelaySeconds, ParentSettings::kDefaultHintDelay);
  // Nothing stored: the defaults.
  for (const char* k : {SaveKey::REDUCED_MOTION, SaveKey::LEFT_HANDED, SaveKey::MUTE_VOICE_KEY, SaveKey::HINT_DELAY,
                        SaveKey::OBJECTS_PER_LEVEL})
    PlayerPrefs::DeleteKey(k);
  // With all five keys gone, the load must equal a freshly made ParentSettings.
  EXPECT_EQ(ParentSettings::Load(), ParentSettings{});
}

// Each window shape boots its own world, and the four languages are walked inside it, which makes
// twelve pictures. The skip comes before the year hook is set, so leaving early has nothing to
// undo.
TEST(ParentsCornerPictures, FourLanguagesAtThreeShapes) {
  if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
  YearSlider::currentYear = [] { return 2030; };
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{1584, 720}}) {
    menus_test::GameWorld g(
        "parents_corner",
        [] {
          PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
          PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
          // A delay other than the default 30 puts a chosen value in the pictures.
          PlayerPrefs::SetInt(SaveKey::HINT_DELAY, 60);
        },
        w, h);
    ASSERT_TRUE(g.RunUntil(
        [] {
          auto* m = GameObject::FindObjectOfType<MenuManager>();
          return m && m->started();
        },
        15));
    for (Language lang : {Language::English, Language::Russian, Language::Arabic, Language::Japanese}) {
      SCOPED_TRACE(LanguageName(lang));
      LanguageManager::Instance->ChangeLanguage(lang);
      g.Tap(menus_test::FindUnder(menus_test::FindObject("MainScreen"), "Settings"));
      g.Run(0.3f);
      g.Tap(menus_test::FindUnder(menus_test::FindObject("SettingsPopup"), "Parents"));
      g.Run(0.5f);
      // Thirty taps down from 2030 give the year 2000, an age the gate lets through.
      for (int i = 0; i < 30; ++i) g.Tap(menus_test::FindUnder(menus_test::FindObject("AgePanel"), "Down"));
      g.Tap(menus_test::FindUnder(menus_test::FindObject("AgePanel"), "Ok"));
      g.Run(0.5f);
      ASSERT_TRUE(menus_test::FindObject("ParentsCorner")->activeInHierarchy());
      EXPECT_TRUE(
          g.Shot("parents/corner_" + LanguageName(lang) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png"));
      // The next language starts from the Settings button again, so the page has to be closed
      // first.
      g.Tap(menus_test::FindUnder(menus_test::FindObject("ParentsCorner"), "Close"));
      g.Run(0.2f);
    }
  }
  YearSlider::currentYear = nullptr;
}

}  // namespace
