/*
 * Advances a cycle position each frame, wraps it into one cycle and turns it into a canvas group
 * alpha through the curve.
 */
#include "Scripts/FakePakage/ConstantBehaviours/ConstantFlickering.h"

#include <cmath>

#include "engine/core/Services.h"
#include "engine/math/Mathf.h"

using namespace engine;

void ConstantFlickering::Awake() {
  if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
}

float ConstantFlickering::AlphaAt(float t) const { return Mathf::Lerp(startAlpha, endAlpha, alphaCurve.Evaluate(t)); }

void ConstantFlickering::Update() {
  time += Time::motionDeltaTime() * flickerSpeed;
  // At 0.1 a step of -0.3 gives -0.2, whose floor is -1, so the position becomes 0.8.
  time -= std::floor(time);  // a true modulo, also for a negative speed
  if (canvasGroup) canvasGroup->SetAlpha(AlphaAt(time));
}

void ConstantFlickering::Set(bool value) {
  SetEnabled(value);
  if (value || !resetOnDisable) return;
  time = 0;
  if (canvasGroup) canvasGroup->SetAlpha(AlphaAt(0));
}
