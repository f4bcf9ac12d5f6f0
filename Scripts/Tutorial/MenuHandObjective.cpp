#include "Scripts/Tutorial/MenuHandObjective.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

void MenuHandObjective::Initialize() {
  if (!gameObject()->activeInHierarchy()) {
    Log::Warning("MenuHandObjective " + gameObject()->name + " is inactive: the hand is laid down at once");
    if (findTarget) target = findTarget();
    HandTutorialObjective::Initialize();
    return;
  }
  StartRoutine(LayHand());
}

Routine MenuHandObjective::LayHand() {
  co_await WaitForSeconds{delay};
  if (findTarget) target = findTarget();
  HandTutorialObjective::Initialize();
}
