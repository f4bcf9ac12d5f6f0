#pragma once
// A hand step whose target is looked up when the step starts, a moment after it is reached: menu
// targets (a stage card, a mode slot) are made or moved by the menu that opened just before.
#include <functional>

#include "Scripts/Tutorial/HandTutorialObjective.h"
#include "engine/core/Routine.h"

class MenuHandObjective : public HandTutorialObjective {
  ENGINE_COMPONENT(MenuHandObjective)
 public:
  std::function<engine::GameObject*()> findTarget;
  /// Seconds to let the menu settle before the hand is laid down.
  float delay = 0.6f;

  void Initialize() override;

 private:
  engine::Routine LayHand();
};
