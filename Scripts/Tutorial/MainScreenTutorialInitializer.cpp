#include "Scripts/Tutorial/MainScreenTutorialInitializer.h"

#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Managers/TutorialManager.h"
#include "engine/core/Preferences.h"
#include "engine/core/Wiring.h"

using namespace engine;

bool MainScreenTutorialInitializer::ShouldRun() {
  return PlayerPrefs::GetInt(SaveKey::GAMEPLAY_TUTORIAL, 0) == 1 &&
         PlayerPrefs::GetInt(SaveKey::MAIN_SCENE_TUTORIAL, 0) == 0;
}

void MainScreenTutorialInitializer::Start() {
  WIRING_REQUIRE(tutorialManager);
  if (!ShouldRun()) return;
  // The menu manager must have pushed the main screen before the character selection opens on
  // top of it. Every start step of the scene's first frame runs before this frame's delayed
  // calls, so deferring to them orders the two whatever order the components were made in.
  Invoke(
      [this] {
        if (goToSelectCharacter) goToSelectCharacter();
        else if (MenuManager* menus = menuManager.get()) menus->GoToSelectCharacter();
        Initialize();
      },
      0);
}

void MainScreenTutorialInitializer::Initialize() {
  if (!WIRED(tutorialManager)) return;
  TutorialManager* manager = tutorialManager.get();
  manager->Initialize();
  managerComplete_ = manager->OnComplete.Subscribe([this] { Complete(); });
}

void MainScreenTutorialInitializer::Complete() {
  PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
  managerComplete_.reset();
}
