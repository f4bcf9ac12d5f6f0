#include "Scripts/Tutorial/GameplayTutorialInitializer.h"

#include "Scripts/CompletedPanel.h"
#include "Scripts/Gameplay/CluesSystem.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Managers/TutorialManager.h"
#include "Scripts/Tutorial/HandTutorialObjective.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"

using namespace engine;

void GameplayTutorialInitializer::Initialize() {
  if (alreadyInitialize) return;
  alreadyInitialize = true;
  // A finished tutorial switches the initializer off (any value but 0 counts as finished). The
  // check runs before the routine, so that switching off never happens inside the routine.
  if (PlayerPrefs::GetInt(SaveKey::GAMEPLAY_TUTORIAL, 0) != 0) {
    gameObject()->SetActive(false);
    return;
  }
  StartRoutine(Begin());
}

Routine GameplayTutorialInitializer::Begin() {
  if (GameObject* drag = dragHand.get()) drag->SetActive(false);  // no drag hint during the steps
  co_await WaitForSeconds{kStartDelay};
  // The hint comes first, so the hand lands on the object that shakes.
  CluesSystem* clues = cluesSystem.get();
  if (clues) clues->ShowClue();
  if (HandTutorialObjective* step = handTutorial.get()) {
    Item* hinted = clues ? clues->lastItem() : nullptr;
    step->SetTarget(hinted ? hinted->gameObject() : nullptr, false, false);
  }
  if (TutorialManager* manager = tutorialManager.get()) {
    manager->Initialize();
    managerComplete_ = manager->OnComplete.Subscribe([this] { Complete(); });
  }
  if (CompletedPanel* panel = completedPanel.get()) panel->hideNextButton = true;
}

void GameplayTutorialInitializer::Complete() {
  PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
  managerComplete_.reset();
}
