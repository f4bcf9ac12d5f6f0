/*
 * Lets the menu settle before the hand goes down. Initialize starts a routine that finds the
 * control and follows presses on it from the next frame; after the delay it looks the control up
 * again and hands over to the base step. From then on LateUpdate keeps the hand on its target, or
 * ends the step once the target is hidden.
 */
#include "Scripts/Tutorial/MenuHandObjective.h"

#include "Scripts/Tutorial/TutorialHand.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
bool Gone(GameObject* control) { return !control || !control->activeInHierarchy(); }
}  // namespace

void MenuHandObjective::Initialize() {
  if (!gameObject()->activeInHierarchy()) {
    Log::Warning("MenuHandObjective " + gameObject()->name + " is inactive: the hand is laid down at once");
    target = FindTarget();
    HandTutorialObjective::Initialize();
    return;
  }
  StartRoutine(LayHand());
}

Routine MenuHandObjective::LayHand() {
  co_await NextFrame{};  // a step must not end inside its own Initialize
  GameObject* control = FindTarget();
  if (Gone(control)) {
    Log::Info("Tutorial step " + gameObject()->name + " ends: its control is not shown");
    Complete();
    co_return;
  }
  FollowPressesOn(control);
  if (otherControls)
    for (GameObject* other : otherControls()) FollowPressesOn(other);
  co_await WaitForSeconds{delay};
  // A press during the delay has already ended the step, so no hand may come after it.
  if (done()) co_return;
  // Looked up afresh: the menu may have replaced or hidden the control during the delay.
  target = FindTarget();
  if (Gone(target.get())) {
    Log::Info("Tutorial step " + gameObject()->name + " ends: its control is not shown");
    Complete();
    co_return;
  }
  HandTutorialObjective::Initialize();
}

void MenuHandObjective::LateUpdate() {
  TutorialHand* laid = laidHand();
  if (done() || !laid) return;
  GameObject* t = target.get();
  if (Gone(t)) {
    Log::Info("Tutorial step " + gameObject()->name + " ends: its control went away");
    Complete();
    return;
  }
  laid->Place(PointOn(t));
}
