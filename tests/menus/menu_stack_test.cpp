// The menu stack and the main screen: the first menu after a cold start, after the tutorial and on
// return from a level; Play armed once per showing; Back; the grown-up pages behind the age gate.
#include <gtest/gtest.h>

#include <fstream>
#include "Scripts/Audio/AudioManager.h"
#include "Scripts/CharacterSlot.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/AgePanel.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/GameModeSlot_UI.h"
#include "Scripts/Menues/MainScreen.h"
#include "Scripts/Menues/WebView.h"
#include "Scripts/Menues/YearSlider.h"
#include "engine/ui/Selectable.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "tests/menus/MenuFixture.h"

using namespace engine;
using menus_test::MenuScene;

namespace {

// Ages in these tests are counted from this fixed year, so a slider value of kYear - 14, or 2016,
// means the same age whenever the tests run.
constexpr int kYear = 2030;

// Holds the scene unbuilt, so that each test can first store the preferences and game state that
// the menus read while they are built, and then call Build itself.
class MenuStack : public ::testing::Test {
 protected:
  MenuStack() {
    YearSlider::currentYear = [] { return kYear; };
  }
  // The year hook is static and outlives the test, so it is cleared here to keep the fixed year
  // out of tests that run later in the same process.
  ~MenuStack() override { YearSlider::currentYear = nullptr; }
  MenuScene scene;
  int plays = 0;
  // Call it after Build, because it hooks the main screen's own event. The count covers presses
  // that were let through, not presses made.
  void CountPlays() {
    scene.mainScreen()->OnPlay.AddListener([this] { ++plays; });
  }
};

// No tutorial flag is stored here, which makes this a cold start: the main screen shows without
// being on the stack, and Play sets the level without opening the roulette.
TEST_F(MenuStack, FirstLaunchPlayGoesStraightToTheTutorialLevel) {
  scene.Build();
  SceneLevelInfo* tutorial = scene.level(0, 0, 0);
  scene.menus()->tutorialLevel = tutorial;
  EXPECT_TRUE(scene.menus()->menues.empty());
  EXPECT_TRUE(scene.Find("MainScreen")->activeSelf());
  scene.Tap(scene.Find(scene.Find("MainScreen"), "Play"));
  EXPECT_EQ(scene.game->currentLevel, tutorial);
  EXPECT_TRUE(scene.menus()->menues.empty());
  EXPECT_FALSE(scene.Find("CharacterSelector")->activeSelf());
  scene.menus()->Back();  // nothing to go back to
  EXPECT_TRUE(scene.Find("MainScreen")->activeSelf());
}

TEST_F(MenuStack, AfterTheTutorialPlayOpensTheRouletteOnceAndBackReArmsIt) {
  PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
  scene.Build();
  CountPlays();
  EXPECT_EQ(scene.current(), "MainScreen");
  // Looked up once and tapped again at the end, so the same button has to survive being hidden and
  // shown.
  GameObject* play = scene.Find(scene.Find("MainScreen"), "Play");
  // A fast double press: the second lands on the roulette screen already showing.
  scene.mainScreen()->Play();
  scene.mainScreen()->Play();
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(scene.current(), "CharacterSelector");
  // The main screen stays on the stack under the roulette, hidden; this entry is what Back returns
  // to.
  EXPECT_EQ(scene.menus()->menues.size(), 2u);
  EXPECT_FALSE(scene.Find("MainScreen")->activeSelf());

  scene.menus()->Back();
  EXPECT_EQ(scene.current(), "MainScreen");
  EXPECT_TRUE(scene.Find("MainScreen")->activeSelf());
  EXPECT_FALSE(scene.Find("CharacterSelector")->activeSelf());
  // Back on the bottom menu is ignored: the scene always shows a menu.
  scene.menus()->Back();
  EXPECT_EQ(scene.current(), "MainScreen");
  EXPECT_TRUE(scene.Find("MainScreen")->activeSelf());
  scene.Tap(play);
  // The count moves from 1 to 2 only because showing the main screen again armed Play again.
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(scene.current(), "CharacterSelector");
}

// A screen the game asks for on return from a level, with the whole stack it should produce. The
// menus beneath are listed too, since Back has to find them there.
struct ReturnCase {
  MenuScreen screen;
  std::vector<std::string> stack;  // bottom first
};
// GoogleTest finds this by argument lookup and uses it to print the parameter; without it the
// struct would show as raw bytes.
void PrintTo(const ReturnCase& r, std::ostream* os) {
  *os << "screen " << static_cast<int>(r.screen) << " opens";
  for (const std::string& m : r.stack) *os << " " << m;
}

class MenuReturn : public MenuStack, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(MenuReturn, OpensTheNamedMenuAndBackWalksDown) {
  PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
  // The return state goes in before Build, because the first menu is chosen while the scene is
  // built.
  scene.game->initialScreen = GetParam().screen;
  scene.game->currentCharacter = CharacterName::Pellam;
  scene.game->currentLevel = scene.level(2, 1, 1);  // a Silhouette level
  scene.Build();
  const auto& want = GetParam().stack;
  // This must stop the test on a mismatch: the loop below relies on one Back for each expected
  // entry.
  ASSERT_EQ(scene.menus()->menues.size(), want.size());
  // Counts down from the top of the stack. The test comes before the decrement, so three entries
  // give 2, 1, 0 and the unsigned index never wraps inside the body.
  for (size_t i = want.size(); i-- > 0;) {
    EXPECT_EQ(scene.current(), want[i]);
    EXPECT_TRUE(scene.Find(want[i])->activeSelf());
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(scene.Find(want[j])->activeSelf()) << want[j];
    if (want[i] == "GameModeSelector") {
      EXPECT_EQ(scene.modes()->currentCharacter, scene.character(2));
      // The level left was mode 1 of stage 1, but the selector holds mode 0 of that stage.
      EXPECT_EQ(scene.modes()->currentLevel, scene.level(2, 1, 0));  // the stage's first level
    }
    if (want[i] == "CharacterSelector") {
      // Pellam is character 2 of the scene, so the roulette has to turn to the character just
      // played instead of starting at 0.
      EXPECT_EQ(scene.roulette()->currentCharacterIndex, 2);
    }
    // In the last round only the bottom menu is left, and this Back changes nothing.
    scene.menus()->Back();
  }
}

INSTANTIATE_TEST_SUITE_P(InitialScreen, MenuReturn,
                         ::testing::Values(ReturnCase{MenuScreen::GameModeSelector,
                                                      {"MainScreen", "CharacterSelector", "GameModeSelector"}},
                                           ReturnCase{MenuScreen::BotSelector, {"MainScreen", "CharacterSelector"}},
                                           ReturnCase{MenuScreen::None, {"MainScreen"}}));

// The age gate in front of both pages: exactly 13 opens nothing, 14 opens the page: the one
// shipped with the content while the content names no web host, else the host's.
TEST_F(MenuStack, PagesOpenOnlyForPlayersOlderThanThePolicyAge) {
  scene.Build();
  // Goes through the gate as a player would: ask for a page, let the panel come up, set the birth
  // year, press Ok and let the panel go. The page is passed as a member pointer so both pages
  // share the same steps.
  auto answer = [&](void (MainScreen::*show)(), int age) {
    (scene.mainScreen()->*show)();
    scene.world.Run(0.4f);
    // The slider holds a birth year, not an age: 13 becomes 2017 and 14 becomes 2016.
    scene.agePanel()->yearSlider->SetValue(kYear - age);
    scene.Tap(scene.Find(scene.Find("AgePanel"), "Ok"));
    scene.world.Run(0.4f);
  };
  struct Case {
    std::vector<std::string> hosts;
    const char* privacy;
    const char* moreApps;
  } cases[] = {
      {{}, "privacy-policy/", "more-apps/googleplay.html"},
      {{"https://www.example.org"},
       "https://www.example.org/privacy-policy/",
       "https://www.example.org/more-apps/googleplay.html"},
  };
  auto& system = scene.world.null.system;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.privacy);
    scene.mainScreen()->webHosts = c.hosts;
    // The recording system is shared by both cases, so the pages of the first would otherwise be
    // counted in the second.
    system.openedUrls.clear();
    system.openedPages.clear();
    // What opened, and where nothing may have.
    std::vector<std::string>& opened = c.hosts.empty() ? system.openedPages : system.openedUrls;
    // The list that must stay empty: a shipped page must not also go out as a web address, nor a
    // hosted one as a shipped page.
    const std::vector<std::string>& other = c.hosts.empty() ? system.openedUrls : system.openedPages;

    answer(&MainScreen::ShowPrivacyPolicy, 13);
    answer(&MainScreen::ShowMoreApps, 13);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(scene.Find("MoreAppsPanel")->activeSelf());

    answer(&MainScreen::ShowPrivacyPolicy, 14);
    // Stops here when nothing opened, since the next line reads the first entry.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], c.privacy);
    answer(&MainScreen::ShowMoreApps, 14);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], c.moreApps);
    EXPECT_TRUE(other.empty());
    EXPECT_TRUE(scene.Find("MoreAppsPanel")->activeSelf());
    ASSERT_NE(scene.mainScreen()->webView.get(), nullptr);
    EXPECT_EQ(scene.mainScreen()->webView->contentInsetAdjustmentBehavior,
              WebView::ContentInsetAdjustmentBehavior::Never);
    EXPECT_EQ(scene.mainScreen()->moreAppsUrl, c.moreApps);
    EXPECT_EQ(scene.mainScreen()->webView->url, c.moreApps);

    scene.mainScreen()->CloseMoreApps();
    scene.world.Step();
    EXPECT_FALSE(scene.Find("MoreAppsPanel")->activeSelf());
    EXPECT_EQ(scene.mainScreen()->webView.get(), nullptr);
    // Both pointers must be empty again, so the next case starts without the view of this one.
    EXPECT_EQ(scene.mainScreen()->obj.get(), nullptr);
  }
}

// A second of silence as an 8-bit mono WAV.
std::string SilentWav(const std::string& path) {
  // One byte per sample at 8000 samples a second makes 8000 bytes last exactly one second.
  const uint32_t rate = 8000, samples = 8000;
  std::ofstream f(path, std::ios::binary);
  // The numbers are written in the machine's own byte order, which matches WAV's little-endian
  // fields only on a little-endian machine.
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus 8000 samples gives 8036.
  u32(36 + samples);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second equal the sample rate because a mono 8-bit frame is a single byte.
  u32(rate);
  u16(1);
  u16(8);
  f.write("data", 4);
  u32(samples);
  // 8-bit WAV samples are unsigned, so silence is the midpoint 128; zeros would be a constant full
  // negative level.
  std::string silence(samples, static_cast<char>(128));
  f.write(silence.data(), samples);
  // The stream closes as the function returns, so the file is complete before the caller loads it.
  return path;
}

TEST_F(MenuStack, TheMoreAppsFramePausesAllGameAudioUntilItCloses) {
  using namespace Varnock::Skelby;
  auto music = std::make_shared<AudioConfig>();
  music->name = "Music_Main";
  music->channel = AudioMixerChannels::Music;
  // The clip lasts one second and the test runs longer, so without looping the music could end by
  // itself and blur the checks on pausing.
  music->loop = true;
  music->Initialize(AudioClips::Load(SilentWav(testing_support::ScratchDir("menu_audio") + "/music.wav")));
  auto* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
  scene.Build();
  audio->PlayMusic(music, true);
  scene.world.Step();
  ASSERT_FALSE(audio->_audioSources.empty());
  AudioSource* player = audio->_audioSources.front().first.source();
  ASSERT_TRUE(player->isPlaying());

  scene.mainScreen()->ShowMoreApps();
  scene.world.Run(0.4f);
  scene.agePanel()->yearSlider->SetValue(kYear - 30);
  scene.agePanel()->Ok();
  scene.world.Run(0.4f);
  EXPECT_TRUE(scene.Find("MoreAppsPanel")->activeSelf());
  EXPECT_TRUE(player->isPaused());
  // Twice the clip's length, to show that the pause holds for as long as the page is open.
  scene.world.Run(2.0f);
  EXPECT_TRUE(player->isPaused());
  scene.Tap(scene.Find(scene.Find("MoreAppsPanel"), "Close"));
  EXPECT_FALSE(player->isPaused());
  EXPECT_TRUE(player->isPlaying());
  // A second close lifts nothing that others paused.
  player->Pause();
  scene.mainScreen()->CloseMoreApps();
  EXPECT_TRUE(player->isPaused());
}

// The host is a setting that chooses among the hosts the content names: one of them is used;
// anything else, however well formed, is reported and ignored.
TEST_F(MenuStack, WebHostPreference) {
  scene.Build();
  MainScreen* m = scene.mainScreen();
  m->webHosts = {"https://www.example.org", "https://apps.example.com/"};
  // The address expected for each stored value, and the warning, or null for none. A match ignores
  // letter case and a trailing slash but takes the whole host, so a longer name that merely begins
  // with a listed host is refused. Each refusal falls back to the first host in the list.
  struct Case {
    const char* stored;
    const char* privacy;
    const char* warning;
  } cases[] = {
      {"https://apps.example.com/", "https://apps.example.com/privacy-policy/", nullptr},
      {"https://APPS.example.com", "https://apps.example.com/privacy-policy/", nullptr},
      {"https://www.example.org", "https://www.example.org/privacy-policy/", nullptr},
      {"https://evil.example.net", "https://www.example.org/privacy-policy/", "not one of the content's web hosts"},
      {"https://apps.example.com.evil.net", "https://www.example.org/privacy-policy/",
       "not one of the content's web hosts"},
      {"http://apps.example.com", "https://www.example.org/privacy-policy/", "not a plain https host"},
      {"https://apps.example.com/x?y", "https://www.example.org/privacy-policy/", "not a plain https host"},
      {"https://a b.com", "https://www.example.org/privacy-policy/", "not a plain https host"},
      {"https://evil.com\";rm -rf", "https://www.example.org/privacy-policy/", "not a plain https host"},
      {"", "https://www.example.org/privacy-policy/", "not a plain https host"},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetString(MainScreen::kHostPreference, c.stored);
    // A new capture in each round, so that the count covers this one lookup. The setting is read
    // on each call, so no rebuild is needed between rounds.
    LogCapture log;
    EXPECT_EQ(m->PrivacyPolicyUrl(), c.privacy) << c.stored;
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), c.warning ? 1 : 0) << c.stored;
    if (c.warning) {
      EXPECT_TRUE(log.Contains(c.warning)) << c.stored;
    }
  }
  // Content that names no usable host opens no page, whatever the setting says.
  m->webHosts = {"http://www.example.org"};
  PlayerPrefs::SetString(MainScreen::kHostPreference, "https://evil.example.net");
  // A list with only a plain http host is not the same as an empty list: the address fails the
  // check, and the shipped pages do not step in.
  EXPECT_FALSE(WebView::IsSafeUrl(m->PrivacyPolicyUrl()));
  EXPECT_FALSE(m->ShippedPages());
  // Content that names none opens its own pages; a stored host is then no choice either.
  m->webHosts.clear();
  LogCapture log;
  EXPECT_EQ(m->PrivacyPolicyUrl(), "privacy-policy/");
  EXPECT_TRUE(log.Contains("\"https://evil.example.net\" is not one of the content's web hosts (it names none)"));
}

}  // namespace

namespace {

// The first menu visit after the tutorial level: the roulette opens once, and the hands lead
// through a character, a stage and a mode into the level.
TEST(MenuTutorial, HandsLeadFromTheRouletteIntoALevel) {
  MenuScene scene;
  PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
  // With the first flag set and this one still 0, the scene opens the roulette by itself, and the
  // hands begin.
  PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 0);
  scene.Build();
  scene.world.Run(1.2f);
  EXPECT_EQ(scene.current(), "CharacterSelector");
  EXPECT_EQ(scene.menus()->menues.size(), 2u);
  // Slot 1 is the middle of the roulette, the character in front. Tapping it keeps the same menu;
  // only the stage card leads on.
  GameObject* front = scene.roulette()->slots[1]->gameObject();
  scene.Tap(front);
  scene.world.Run(1.2f);
  EXPECT_EQ(scene.current(), "CharacterSelector");
  scene.Tap(scene.Find(scene.Find("Content"), "Stage0"));
  scene.world.Run(1.2f);
  ASSERT_EQ(scene.current(), "GameModeSelector");
  scene.Tap(scene.modes()->gameModes[0]->playButton->gameObject());
  EXPECT_EQ(scene.game->currentLevel, scene.level(0, 0, 0));
  scene.world.Run(0.5f);
  EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::MAIN_SCENE_TUTORIAL, 0), 1);
}

}  // namespace
