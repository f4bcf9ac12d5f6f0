/*
 * Samples three curves on one shared clock and writes the results as the local position, with
 * optional rewinds when the shake goes on or off.
 */
#include "Scripts/FakePakage/ConstantBehaviours/ConstantShaking.h"

#include "engine/core/Services.h"
#include "engine/core/Transform.h"

using namespace engine;

void ConstantShaking::Awake() {
  xCurve.postWrapMode = WrapMode::Loop;
  yCurve.postWrapMode = WrapMode::Loop;
  zCurve.postWrapMode = WrapMode::Loop;
}

void ConstantShaking::Step() {
  // The position is set before the clock advances, so the step after a rewind shows the curves
  // exactly at startOffset.
  transform()->SetLocalPosition({xCurve.Evaluate(startOffset.x + speed.x * _t) * magnitude.x,
                                 yCurve.Evaluate(startOffset.y + speed.y * _t) * magnitude.y,
                                 zCurve.Evaluate(startOffset.z + speed.z * _t) * magnitude.z});
  _t += Time::motionDeltaTime();
}

void ConstantShaking::OnEnable() {
  if (!resetOnEnable) return;
  _t = 0;
  Step();
}

void ConstantShaking::OnDisable() {
  if (!resetOnDisable) return;
  _t = 0;
  Step();
}

void ConstantShaking::Set(bool value) {
  // Without this, repeating Set(true) on a running shake would rewind it.
  if (enabled() == value) return;
  if (value ? resetOnEnable : resetOnDisable) {
    _t = 0;
    Step();
  }
  SetEnabled(value);
}
