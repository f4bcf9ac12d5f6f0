// Game flow: choosing the next level, the splash, the load bar, the one game manager and the
// completion panel's actions.
#include <gtest/gtest.h>

#include <set>

#include "Scripts/CompletedPanel.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/LoadBar.h"
#include "Scripts/Managers/PreloadManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;
using engine::LogCapture;
using engine::SceneManager;

namespace {

/// Characters of stages of five modes each (ids like "Torvex_S2_Silhouette"), made in code.
struct Roster {
  // Declared first, so it is built before the content and destroyed after it. The destructor's
  // body runs before any member goes, so the managers are forgotten while the world still exists.
  testing_support::TestWorld world;
  Content content;
  GameManager* gm = nullptr;
  std::set<std::string> completed;

  // Stages are numbered from 0 and modes follow the order of kGameModes: {Torvex, 2} gives
  // Torvex_S0_Classic through all modes of Torvex_S1.
  explicit Roster(const std::vector<std::pair<CharacterName, int>>& characters) {
    // There is one game manager at a time and a later one gives way, so one left by an earlier
    // test must be forgotten before this roster makes its own.
    ForgetManagers();
    for (auto [name, stages] : characters) {
      std::vector<std::vector<SceneLevelInfo*>> groups;
      for (int s = 0; s < stages; ++s) {
        std::vector<SceneLevelInfo*> levels;
        for (const GameModeRow& mode : kGameModes)
          levels.push_back(
              content.Level(ToString(name) + "_S" + std::to_string(s) + "_" + std::string(mode.name), {}, {}));
        groups.push_back(levels);
      }
      content.Character(name, groups);
    }
    gm = GameObject::Create("Game")->AddComponent<GameManager>(
        [&](GameManager& g) { g.CharacterLevels = content.CharacterList(); });
  }
  ~Roster() { ForgetManagers(); }
  // Character, stage and mode are positions counted from 0 and are not range checked.
  SceneLevelInfo* At(int c, int s, int m) { return gm->CharacterLevels[c]->levelGroup[s].levels[m]; }
  // Makes `current` the manager's level and asks for its successor, with `completed` standing in
  // for the saved progress. No successor comes back as an empty string, so it shows as a failed
  // comparison instead of a crash.
  std::string Next(SceneLevelInfo* current) {
    gm->currentLevel = current;
    SceneLevelInfo* next = gm->NextLevel([this](const std::string& id) { return completed.count(id) > 0; });
    return next ? next->id : "";
  }
};

}  // namespace

TEST(NextLevel, ThreeCharactersOfFourStagesWrapAround) {
  Roster r({{CharacterName::Torvex, 4}, {CharacterName::Kindral, 4}, {CharacterName::Pellam, 4}});
  EXPECT_EQ(r.Next(r.At(0, 0, 0)), "Torvex_S1_Classic");
  EXPECT_EQ(r.Next(r.At(0, 3, 0)), "Kindral_S0_Classic");  // after a character's last stage
  // Capturing starts only now, so the messages checked below come from the wrap to the first
  // character and not from the two calls above.
  LogCapture log;
  EXPECT_EQ(r.Next(r.At(2, 3, 0)), "Torvex_S0_Classic");  // after the last character: the first
  EXPECT_TRUE(log.Contains("Character: i [0] Count [3]"));
  EXPECT_TRUE(log.Contains("Stage: (i[0] Count[4])"));
  EXPECT_TRUE(log.Contains("gameMode: (i[0] Count[" + std::to_string(kGameModeCount) + "]"));
}

TEST(NextLevel, TheSameModeOnlyOnceTheNextMainLevelWasCompleted) {
  Roster r({{CharacterName::Torvex, 3}});
  // Mode 1 is Silhouette. While the next stage's main level is not completed, the answer is that
  // main level; once it is, the same mode is offered.
  EXPECT_EQ(r.Next(r.At(0, 0, 1)), "Torvex_S1_Classic");
  r.completed.insert("Torvex_S1_Classic");
  EXPECT_EQ(r.Next(r.At(0, 0, 1)), "Torvex_S1_Silhouette");
  EXPECT_EQ(r.Next(r.At(0, 0, 4)), "Torvex_S1_Counting");
  // Completing another mode of that stage does not count.
  r.completed = {"Torvex_S2_Words"};
  // The set was replaced, not added to, so no main level counts as completed here and mode 2 is
  // sent to the main level of the next stage.
  EXPECT_EQ(r.Next(r.At(0, 1, 2)), "Torvex_S2_Classic");
}

TEST(NextLevel, UnequalStageCountsTakeTheStageModuloTheNextCharacters) {
  Roster r({{CharacterName::Torvex, 3}, {CharacterName::Kindral, 5}});
  // The stage index goes up by one and is then taken modulo the next character's stage count: (2 +
  // 1) mod 5 = 3. With equal counts, as in the first test, (3 + 1) mod 4 = 0 gives the first
  // stage.
  EXPECT_EQ(r.Next(r.At(0, 2, 0)), "Kindral_S3_Classic");  // the fourth stage
  EXPECT_EQ(r.Next(r.At(1, 4, 0)), "Torvex_S2_Classic");   // 5 mod 3
}

TEST(NextLevel, AShortNextStageOrALevelOutsideEveryStageFallBack) {
  Roster r({{CharacterName::Torvex, 2}});
  // The next stage has only its main level: the same mode position does not exist there.
  r.gm->CharacterLevels[0]->levelGroup[1].levels.resize(1);
  // With the main level completed, the same mode would be chosen, but position 3 lies outside a
  // stage of one level, so the main level is the answer after all.
  r.completed.insert("Torvex_S1_Classic");
  EXPECT_EQ(r.Next(r.At(0, 0, 3)), "Torvex_S1_Classic");
  // A level in no stage (the tutorial) counts as the last stage of the last character, mode 0.
  SceneLevelInfo* tutorial = r.content.Level("Torvex_Tutorial_Classic", {}, {});
  // The tutorial counts as stage index 1 of 2, so the next stage is (1 + 1) mod 2 = 0 of the only
  // character. Completing the main level changes nothing, since mode 0 is the main level itself.
  r.completed.insert("Torvex_S0_Classic");
  EXPECT_EQ(r.Next(tutorial), "Torvex_S0_Classic");
}

TEST(NextLevel, PlayNextLevelReadsTheProgressAndLoadsThePlayScene) {
  PlayWorld w(testing_support::ScratchDir("flow_next"));
  SceneLevelInfo* a = w.content.Level("Torvex_S0_Classic", {"Apple"}, {{"Apple", {0, 0}}});
  SceneLevelInfo* aSil = w.content.Level("Torvex_S0_Silhouette", {"Apple"}, {{"Apple", {0, 0}}});
  SceneLevelInfo* b = w.content.Level("Torvex_S1_Classic", {"Ball"}, {{"Ball", {0, 0}}});
  SceneLevelInfo* bSil = w.content.Level("Torvex_S1_Silhouette", {"Ball"}, {{"Ball", {0, 0}}});
  w.content.Character(CharacterName::Torvex, {{a, aSil}, {b, bSil}});
  // The manager takes the roster only after both stages exist; without it the levels would belong
  // to no stage and the fallback would be tested instead.
  w.gm->CharacterLevels = w.content.CharacterList();
  w.Play(b);
  w.TapPlaced(0);  // completes the main level of the second stage in the progress file
  w.Settle();
  // Back to mode 1 of the first stage. The main level of the second stage is now completed in the
  // saved progress, so the same mode there, bSil, is due next.
  w.Play(aSil);
  w.gm->PlayNextLevel();
  // The manager's choice is checked before any frame has run; the scene itself follows within the
  // next frames.
  EXPECT_EQ(w.gm->currentLevel, bSil);
  // Stops early if w.lm() is null, which the assertion below then reports instead of a crash.
  for (int i = 0; i < 10 && w.lm() && w.lm()->levelInfo != bSil; ++i) w.world.Step();
  ASSERT_NE(w.lm(), nullptr);
  EXPECT_EQ(w.lm()->levelInfo, bSil);
}

TEST(Splash, TheMenuStartsLoadingNineSecondsAfterLaunch) {
  testing_support::TestWorld world;
  bool menuBuilt = false;
  SceneManager::Register("MainScreen", {{}, [&] { menuBuilt = true; }});
  // Kept across the load, so the test can still read them once the menu took over.
  GameObject* barGo = GameObject::Create("Bar");
  engine::DontDestroyOnLoad(barGo);
  GameObject* container = GameObject::Create("Container", barGo->transform());
  container->SetActive(false);
  auto* bar = barGo->AddComponent<LoadBar>([&](LoadBar& b) { b.container = container; });
  GameObject* coverGo = GameObject::Create("Cover");
  engine::DontDestroyOnLoad(coverGo);
  auto* cover = coverGo->AddComponent<engine::SpriteRenderer>();
  coverGo->AddComponent<PreloadManager>([&](PreloadManager& p) {
    p.spriteRenderer = cover;
    p.LoadingBar = bar;
  });
  world.Run(2.45f);
  EXPECT_FLOAT_EQ(cover->color.a, 1);
  world.Run(1.1f);  // 3.55 s: revealed
  EXPECT_NEAR(cover->color.a, 0, 1e-4);
  world.Run(4.9f);  // 8.45 s: still revealed
  EXPECT_NEAR(cover->color.a, 0, 1e-4);
  world.Run(0.5f);  // 8.95 s
  // At 8.95 s the bar must hold no load yet. The loop below then goes frame by frame to catch the
  // one in which it starts.
  EXPECT_EQ(bar->operation, nullptr);
  EXPECT_FALSE(menuBuilt);
  // Negative means not seen yet, so if no load starts within ten frames the time check below
  // fails.
  double loadStarted = -1;
  for (int i = 0; i < 10 && loadStarted < 0; ++i) {
    world.Step();
    if (bar->operation) loadStarted = engine::Time::time();
  }
  // The start can only be noticed on a whole frame, hence a tolerance of one and a half frames.
  EXPECT_NEAR(loadStarted, 9.0, 1.5 * world.dt);
  ASSERT_NE(bar->operation, nullptr);
  EXPECT_EQ(bar->operation->sceneName(), "MainScreen");
  // The cover was clear at 8.45 s and is opaque again here, so it has closed before the scenes
  // change.
  EXPECT_FLOAT_EQ(cover->color.a, 1);
  // Nothing feeds the bar by hand here: the load has to run to its end and build the menu by
  // itself.
  world.Run(0.5f);
  EXPECT_TRUE(menuBuilt);
}

// No frame runs in this test, so every change must come directly from the calls to Set, not from
// the bar's own updates.
TEST(LoadBarTest, ActivationWaitsForNinetyPercentAndTheBarHidesOnlyAtOne) {
  testing_support::TestWorld world;
  SceneManager::Register("Next", {{}, [] {}});
  GameObject* barGo = GameObject::Create("Bar");
  GameObject* container = GameObject::Create("Container", barGo->transform());
  container->SetActive(false);
  auto* bar = barGo->AddComponent<LoadBar>([&](LoadBar& b) { b.container = container; });
  auto op = SceneManager::LoadSceneAsync("Next");
  ASSERT_NE(op, nullptr);
  // Handing over a load shows the bar and holds the new scene back until enough progress is
  // reported.
  bar->Set(op);
  EXPECT_FALSE(op->allowSceneActivation);
  EXPECT_TRUE(container->activeSelf());
  bar->Set(0.89f);
  EXPECT_FALSE(op->allowSceneActivation);
  // The threshold itself counts: 0.89 still holds the scene back and exactly 0.9 releases it.
  bar->Set(0.9f);
  EXPECT_TRUE(op->allowSceneActivation);
  // Releasing the scene does not hide the bar. It stays up through 0.999 and goes only at 1.
  bar->Set(0.999f);
  EXPECT_TRUE(container->activeSelf());
  bar->Set(1.0f);
  EXPECT_FALSE(container->activeSelf());
}

TEST(LoadBarTest, ALoadBehindTheBarTakesOverAndTheBarHides) {
  testing_support::TestWorld world;
  bool built = false;
  // Five empty jobs give the load parts to work through before the scene is built.
  SceneManager::Register("Next", {[](engine::SceneLoadContext& ctx) {
                                    for (int i = 0; i < 5; ++i) ctx.Add([] {});
                                  },
                                  [&] { built = true; }});
  GameObject* barGo = GameObject::Create("Bar");
  // The bar and its container have to outlive the scene change, since both the loop and the checks
  // read them afterwards.
  engine::DontDestroyOnLoad(barGo);
  GameObject* container = GameObject::Create("Container", barGo->transform());
  container->SetActive(false);
  auto* bar = barGo->AddComponent<LoadBar>([&](LoadBar& b) { b.container = container; });
  bar->Set(SceneManager::LoadSceneAsync("Next"));
  // Ends as soon as the bar hides. The cap of 20 frames turns a load that never finishes into a
  // failed check rather than an endless loop.
  for (int i = 0; i < 20 && container->activeSelf(); ++i) world.Step();
  EXPECT_TRUE(built);
  EXPECT_FALSE(container->activeSelf());
}

TEST(SingleGameManager, ASecondOneInALaterSceneGivesWay) {
  testing_support::TestWorld world;
  ForgetManagers();
  GameObject* first = GameObject::Create("Game");
  auto* gm = first->AddComponent<GameManager>();
  // A mark on the first manager: finding this key after the load shows that its state survived
  // along with the object.
  gm->AddUsedKey("Torvex_S0", "Dialogue_1");
  GameObject* second = nullptr;
  SceneManager::Register("Later", {{}, [&] {
                                     second = GameObject::Create("Game");
                                     second->AddComponent<GameManager>();
                                   }});
  ASSERT_TRUE(SceneManager::LoadScene("Later"));
  // The load and the removal of the second manager get two frames before anything is checked.
  world.Steps(2);
  EXPECT_EQ(GameManager::Instance.get(), gm);
  ASSERT_TRUE(second);
  // Only the component is removed. Its game object stays in the new scene, so whatever else sits
  // on it would live on.
  EXPECT_EQ(second->GetComponent<GameManager>(), nullptr);
  EXPECT_EQ(second->scene(), SceneManager::GetActiveScene());
  EXPECT_NE(first->scene(), SceneManager::GetActiveScene());  // it lives on across the load
  EXPECT_EQ(gm->GetUsedDialoguesKeys().at("Torvex_S0").size(), 1u);
  // Resetting a key that was never used must not create an empty entry for it.
  gm->ResetUsedKey("never used");
  EXPECT_EQ(gm->GetUsedDialoguesKeys().count("never used"), 0u);
  // Forgotten while the world still exists, so no later test meets a manager from this one.
  ForgetManagers();
}

namespace {

class CompletionPanel : public ::testing::Test {
 protected:
  PlayWorld w{testing_support::ScratchDir("flow_panel")};
  std::string menuOpened;
  CompletedPanel* panel = nullptr;

  void SetUp() override {
    // Preferences are shared by the whole process, and a tutorial flag left by another test would
    // change where Home leads. They are cleared again in TearDown for the same reason.
    engine::PlayerPrefs::DeleteAll();
    SceneManager::Register("MainScreen", {{}, [this] { menuOpened = ToString(GameManager::Instance->initialScreen); }});
    w.Play(w.content.Level("Torvex_S0_Classic", {"Apple"}, {{"Apple", {0, 0}}}));
    panel = w.lm()->canvas->GetComponentInChildren<CompletedPanel>(true);
    ASSERT_NE(panel, nullptr);
  }
  void TearDown() override { engine::PlayerPrefs::DeleteAll(); }
  void Finish() {
    w.TapPlaced(0);
    w.world.Run(2.0f);  // the flight ends and the panel opens
  }
};

}  // namespace

TEST_F(CompletionPanel, TheTutorialShowsOnlyHomeAndTheEndDialogueAfterAQuarterMore) {
  panel->hideNextButton = true;
  DialogueController* dialogue = w.lm()->dialogController.get();
  // Entry 1 holds the keys of the final dialogue. It is replaced before the tap, so it is in place
  // when the level completes.
  dialogue->dialogues[1] = {"Torvex_End_1"};
  double openedAt = -1;
  // Times are measured from the moment of completion, so the length of the object's flight to its
  // slot does not matter.
  w.bar()->OnComplete.AddListener([&] { openedAt = engine::Time::time(); });
  w.TapPlaced(0);
  for (int i = 0; i < 300 && openedAt < 0; ++i) w.world.Step();
  ASSERT_GE(openedAt, 0);
  EXPECT_FALSE(dialogue->isOpen && dialogue->currentDialogType == DialogType::Final);
  // Brackets the wait without a next button: no final dialogue at 1.2 s, but one at 1.3 s.
  w.world.Run(1.2f);
  EXPECT_NE(dialogue->currentDialogType, DialogType::Final);
  w.world.Run(0.1f);  // 1.3 s after opening
  EXPECT_EQ(dialogue->currentDialogType, DialogType::Final);
  EXPECT_TRUE(panel->homeButton->activeSelf());
  EXPECT_NEAR(panel->homeButton->transform()->localScale().x, 1, 1e-3);
  // The hidden button is recognised by its scale staying at 0, not by its object being inactive.
  EXPECT_NEAR(panel->nextButton->transform()->localScale().x, 0, 1e-6);
}

TEST_F(CompletionPanel, WithTheNextButtonTheDialogueWaitsForItsPop) {
  DialogueController* dialogue = w.lm()->dialogController.get();
  dialogue->dialogues[1] = {"Torvex_End_1"};
  double openedAt = -1;
  w.bar()->OnComplete.AddListener([&] { openedAt = engine::Time::time(); });
  w.TapPlaced(0);
  for (int i = 0; i < 300 && openedAt < 0; ++i) w.world.Step();
  // With the next button the wait is longer: still nothing at 1.4 s, and the final dialogue by
  // 1.55 s, when the button has reached full size.
  w.world.Run(1.4f);
  EXPECT_NE(dialogue->currentDialogType, DialogType::Final);
  w.world.Run(0.15f);
  EXPECT_EQ(dialogue->currentDialogType, DialogType::Final);
  EXPECT_NEAR(panel->nextButton->transform()->localScale().x, 1, 1e-3);
}

TEST_F(CompletionPanel, HomeOpensTheModeSelectorOnlyAfterTheMainScreenTutorial) {
  struct Case {
    bool tutorialDone;
    const char* screen;
  };
  // The order matters: the flag set for the second case is not cleared inside the loop, so the
  // case without it has to come first.
  for (Case c : {Case{false, "BotSelector"}, Case{true, "GameModeSelector"}}) {
    SCOPED_TRACE(c.screen);
    if (c.tutorialDone) engine::PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
    // Emptied so that the loop below waits for this round's menu and does not take the name left
    // by the previous one.
    menuOpened.clear();
    panel->GoHome();
    EXPECT_EQ(ToString(w.gm->initialScreen), c.screen);
    for (int i = 0; i < 10 && menuOpened.empty(); ++i) w.world.Step();
    EXPECT_EQ(menuOpened, c.screen);
    // Going home replaced the play scene, so the level is started again and the panel looked up
    // anew; the old pointer belonged to the scene that is gone.
    w.Play(w.gm->currentLevel);
    panel = w.lm()->canvas->GetComponentInChildren<CompletedPanel>(true);
  }
}

TEST_F(CompletionPanel, OpeningMarksTheLevelCompletedInMemoryOnly) {
  // Kept from before the finish, so the same level object is compared before and after the panel
  // opens.
  SceneLevelInfo* level = w.gm->currentLevel;
  EXPECT_FALSE(level->isCompleted);
  Finish();
  EXPECT_TRUE(level->isCompleted);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
}
