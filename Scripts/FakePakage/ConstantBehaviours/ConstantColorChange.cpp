/*
 * Each Process call samples the curve at the given normalized time, clamps the value to 0..1 and
 * moves the image from startColor towards endColor by that share.
 */
#include "Scripts/FakePakage/ConstantBehaviours/ConstantColorChange.h"

#include "engine/math/Mathf.h"

using namespace engine;

void ConstantColorChange::Awake() {
  if (!image) image = GetComponent<Image>();
  ResetTime();
  curve.postWrapMode = WrapMode::Loop;
}

void ConstantColorChange::Set(bool value) {
  SetEnabled(value);
  if (!value) ResetTime();
}

void ConstantColorChange::Process(float nTime) {
  if (!image) return;
  float c = Mathf::Clamp01(curve.Evaluate(nTime));
  image->SetColor(startColor + (endColor - startColor) * c);
}
