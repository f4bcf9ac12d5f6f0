#pragma once
// A hand step whose target is looked up when the step starts, a moment after it is reached: menu
// targets (a stage card, a mode slot) are made or moved by the menu that opened just before.
//
// The child may go their own way: a press on the target (or on one of `otherControls`) follows the
// step even before the hand is down, and a step whose target is gone (its menu closed) ends at
// once, so no hand is ever left over another menu. While it shows, the hand stays on its target,
// which may move (a resized window, a scrolled list).
#include <functional>
#include <vector>

#include "Scripts/Tutorial/HandTutorialObjective.h"
#include "engine/core/Routine.h"

class MenuHandObjective : public HandTutorialObjective {
  ENGINE_COMPONENT(MenuHandObjective)
 public:
  std::function<engine::GameObject*()> findTarget;
  /// Controls whose press does what the step asks as well as the target's (another open mode).
  std::function<std::vector<engine::GameObject*>()> otherControls;
  /// Seconds to let the menu settle before the hand is laid down.
  float delay = 0.6f;

  void Initialize() override;

 protected:
  void LateUpdate() override;

 private:
  engine::Routine LayHand();
  engine::GameObject* FindTarget() const { return findTarget ? findTarget() : target.get(); }
};
