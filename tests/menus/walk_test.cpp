// A player's walk through the menus with the real content, on the off-screen renderer: main
// screen, roulette, a stage, a mode, the level (played by the autoplayer), the completion panel's
// home button, and back in the menus on the mode selector of that stage.
#include <gtest/gtest.h>

#include "Scripts/Autoplay.h"
#include "Scripts/CompletedPanel.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/GameModeSlot_UI.h"
#include "Scripts/Menues/LevelSelector.h"
#include "Scripts/Menues/UI_Level.h"
#include "Scripts/Tutorial/MainScreenTutorialInitializer.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "tests/menus/MenuWorld.h"

using namespace engine;
using menus_test::FindObject;
using menus_test::GameWorld;

namespace {

MenuManager* Menus() { return GameObject::FindObjectOfType<MenuManager>(); }
std::string SceneName() {
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->name() : "";
}
bool Showing(const char* menu) {
  MenuManager* m = Menus();
  return m && m->CurrentMenu() && m->CurrentMenu()->name == menu && !Tweens::IsTweening("Transition");
}

TEST(MenuWalk, MainScreenToLevelAndHomeLandsOnThatStagesModes) {
  if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
  GameWorld g("menu_walk", [] {
    PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
    PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
  });
  ASSERT_TRUE(g.RunUntil([] { return Menus() && Menus()->started(); }, 15)) << "the menu scene did not start";
  EXPECT_TRUE(Showing("MainScreen"));

  g.Tap(FindObject("Play"));
  ASSERT_TRUE(g.RunUntil([] { return Showing("CharacterSelector"); }, 2));
  g.Run(0.5f);  // the roulette comes to rest and the cards are filled

  // The second character, by a swipe to the left.
  GameObject* roulette = FindObject("Roulette");
  Vector2 mid = GameWorld::ScreenPoint(roulette);
  g.Drag(mid, mid + Vector2{-300, 0});
  g.Run(0.6f);
  auto* selector = roulette->GetComponentInParent<CharacterSelector>();
  ASSERT_NE(selector, nullptr);
  ASSERT_EQ(selector->currentCharacterIndex, 1);
  CharacterInfo* character = selector->Characters()[1];

  // Its second stage.
  LevelSelector* stages = selector->levelSelector.get();
  ASSERT_GE(stages->slotLevel.size(), 2u);
  UI_Level* card = stages->slotLevel[1].get();
  ASSERT_EQ(card->levelTarget, character->levelGroup[1].levels[0]);
  g.Tap(card->gameObject());
  ASSERT_TRUE(g.RunUntil([] { return Showing("GameModeSelector"); }, 2));
  auto* modes = GameObject::FindObjectOfType<GameModeSelector>();
  EXPECT_EQ(modes->currentLevel, character->levelGroup[1].levels[0]);

  // Classic (open from the start).
  GameModeSlot_UI* classic = modes->gameModes[0].get();
  ASSERT_TRUE(classic->available());
  EXPECT_FALSE(modes->gameModes[1]->available());
  g.Run(0.2f);
  g.Tap(classic->playButton->gameObject());
  ASSERT_TRUE(g.RunUntil([] { return SceneName() == "Gameplay" && LevelManager::Instance.get(); }, 10));
  SceneLevelInfo* played = GameManager::Instance->currentLevel;
  EXPECT_EQ(played, character->levelGroup[1].levels[0]);

  // The autoplayer finds everything; the home button is ours to press.
  GameManager::Instance->gameObject()->AddComponent<Autoplay>([](Autoplay& a) { a.pause = 0.1f; });
  ASSERT_TRUE(g.RunUntil(
      [] {
        LevelManager* lm = LevelManager::Instance.get();
        return lm && lm->objectives && lm->objectives->isComplete;
      },
      240))
      << "the level was not completed";
  if (auto* a = GameManager::Instance->gameObject()->GetComponent<Autoplay>()) DestroyImmediate(a);
  GameObject* home = nullptr;
  ASSERT_TRUE(g.RunUntil(
      [&] {
        auto* panel = GameObject::FindObjectOfType<CompletedPanel>();
        home = panel ? panel->homeButton.get() : nullptr;
        return home && home->activeInHierarchy() && home->transform()->localScale().x > 0.98f &&
               !Tweens::IsTweening(home->transform());
      },
      20));
  g.Run(0.3f);
  g.Tap(home);

  ASSERT_TRUE(g.RunUntil([] { return SceneName() == "MainScreen" && Menus() && Menus()->started(); }, 10));
  ASSERT_TRUE(g.RunUntil([] { return Showing("GameModeSelector"); }, 2));
  modes = GameObject::FindObjectOfType<GameModeSelector>();
  EXPECT_EQ(modes->currentCharacter->CharacterName, character->CharacterName);
  EXPECT_EQ(modes->currentLevel, character->levelGroup[1].levels[0]);
  // Completing Classic opened the other modes of the stage.
  g.Run(0.5f);
  EXPECT_TRUE(modes->gameModes[0]->wasCompleted());
  EXPECT_TRUE(modes->gameModes[1]->available());
  g.Shot("menus/walk_back_on_modes.png");

  // Back walks down: roulette on that character, then the main screen.
  Menus()->Back();
  g.Run(0.5f);
  EXPECT_TRUE(Showing("CharacterSelector"));
  EXPECT_EQ(selector = GameObject::FindObjectOfType<CharacterSelector>(), selector);
  EXPECT_EQ(GameObject::FindObjectOfType<CharacterSelector>()->currentCharacterIndex, 1);
  Menus()->Back();
  EXPECT_TRUE(Showing("MainScreen"));
}

// The first run: the splash, the main screen, and Play goes straight into the tutorial level.
TEST(MenuWalk, FirstRunPlayStartsTheTutorialLevel) {
  if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
  GameWorld g("menu_first_run", nullptr);
  ASSERT_TRUE(g.RunUntil([] { return Menus() && Menus()->started(); }, 15));
  EXPECT_TRUE(Menus()->menues.empty());
  EXPECT_TRUE(FindObject("MainScreen")->activeInHierarchy());
  g.Tap(FindObject("Play"));
  ASSERT_TRUE(g.RunUntil([] { return SceneName() == "Gameplay"; }, 10));
  ASSERT_NE(GameContent::Instance().tutorialLevel(), nullptr);
  EXPECT_EQ(GameManager::Instance->currentLevel, GameContent::Instance().tutorialLevel());
}

}  // namespace

// The whole first run: the tutorial level with only the home button at its end, then the menu's own
// tutorial; a later launch (both tutorials done) has neither.
TEST(MenuWalk, FirstRunThroughBothTutorialsThenALaterLaunchHasNeither) {
  if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
  {
    GameWorld g("menu_first_run_full", nullptr);
    ASSERT_TRUE(g.RunUntil([] { return Menus() && Menus()->started(); }, 15));
    g.Tap(FindObject("Play"));
    ASSERT_TRUE(g.RunUntil([] { return SceneName() == "Gameplay" && LevelManager::Instance.get(); }, 10));
    EXPECT_EQ(GameManager::Instance->currentLevel, GameContent::Instance().tutorialLevel());
    // As the child would: the first find where the hand points, then the drag the hint shows,
    // then a tap for the arrow at the hint button; the autoplayer finds the rest.
    auto* player = GameManager::Instance->gameObject()->AddComponent<Autoplay>([](Autoplay& a) {
      a.pause = 0.1f;
      a.maxFinds = 1;
    });
    ASSERT_TRUE(g.RunUntil([] { return LevelManager::Instance->objectives->score >= 1; }, 60)) << "no first find";
    g.Run(2.0f);
    Vector2 middle{g.world->renderer().width() * 0.6f, g.world->renderer().height() * 0.5f};
    g.Drag(middle, middle + Vector2(-200, 0), 20);
    g.Run(2.0f);
    g.TapAt(middle);
    g.Run(2.0f);
    player->maxFinds = -1;
    ASSERT_TRUE(g.RunUntil(
        [] {
          LevelManager* lm = LevelManager::Instance.get();
          return lm && lm->objectives && lm->objectives->isComplete;
        },
        240))
        << "the tutorial level was not completed";
    if (auto* a = GameManager::Instance->gameObject()->GetComponent<Autoplay>()) DestroyImmediate(a);
    auto* panel = GameObject::FindObjectOfType<CompletedPanel>();
    ASSERT_NE(panel, nullptr);
    GameObject* home = panel->homeButton.get();
    ASSERT_TRUE(g.RunUntil(
        [&] {
          return home->activeInHierarchy() && home->transform()->localScale().x > 0.98f &&
                 !Tweens::IsTweening(home->transform());
        },
        20));
    EXPECT_TRUE(panel->hideNextButton);
    EXPECT_LT(panel->nextButton->transform()->localScale().x, 0.01f);  // no next level offered
    EXPECT_EQ(PlayerPrefs::GetInt(SaveKey::GAMEPLAY_TUTORIAL, 0), 1);
    g.Run(0.3f);
    g.Tap(home);
    ASSERT_TRUE(g.RunUntil([] { return SceneName() == "MainScreen" && Menus() && Menus()->started(); }, 10));
    EXPECT_TRUE(MainScreenTutorialInitializer::ShouldRun());
    auto* menuTutorial = GameObject::FindObjectOfType<MainScreenTutorialInitializer>();
    ASSERT_NE(menuTutorial, nullptr) << "the menu tutorial was not built";
  }
  {
    GameWorld later("menu_later_launch", [] {
      PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
      PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
    });
    ASSERT_TRUE(later.RunUntil([] { return Menus() && Menus()->started(); }, 15));
    EXPECT_FALSE(MainScreenTutorialInitializer::ShouldRun());
    EXPECT_EQ(GameObject::FindObjectOfType<MainScreenTutorialInitializer>(), nullptr);
    later.Tap(FindObject("Play"));
    ASSERT_TRUE(later.RunUntil([] { return Showing("CharacterSelector"); }, 2)) << "Play should open the roulette";
    EXPECT_EQ(SceneName(), "MainScreen");
  }
}
