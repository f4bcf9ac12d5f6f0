#include "Scripts/Managers/TutorialManager.h"

#include "Scripts/Tutorial/TutorialObjective.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace engine;

void TutorialManager::Initialize() {
  objectives.clear();
  if (Transform* container = objectiveContainer.get())
    for (TutorialObjective* step : container->gameObject()->GetComponentsInChildren<TutorialObjective>(true))
      objectives.emplace_back(step);
  if (!objectives.empty()) NextObjective();
}

void TutorialManager::NextObjective() {
  // Only the running step may advance the sequence: a finished step that raises its event again
  // (a wait step hears every later find) is no longer listened to.
  if (currentObjectiveIndex >= 0) stepSubscription_.reset();
  currentObjectiveIndex += 1;
  Log::Info("currentObjectiveIndex " + std::to_string(currentObjectiveIndex));
  if (currentObjectiveIndex < static_cast<int>(objectives.size())) {
    TutorialObjective* step = objectives[static_cast<size_t>(currentObjectiveIndex)].get();
    if (step) {
      step->Initialize();
      stepSubscription_ = step->OnComplete.Subscribe([this] { NextObjective(); });
    }
    Log::Info("Next objective ------");
  } else {
    Complete();
    Log::Info("Complete objectives ------");
  }
}

void TutorialManager::Complete() {
  OnComplete.Invoke();
  gameObject()->SetActive(false);
}
