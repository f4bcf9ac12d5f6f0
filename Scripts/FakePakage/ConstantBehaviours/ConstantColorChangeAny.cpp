/*
 * Blends startColor towards endColor by the clamped curve value and hands the result to the
 * adapter in `image`, so the tint itself does not depend on what draws the object.
 */
#include "Scripts/FakePakage/ConstantBehaviours/ConstantColorChangeAny.h"

#include "engine/core/Application.h"
#include "engine/math/Mathf.h"

using namespace engine;

ConstantColorChangeAny::ConstantColorChangeAny() {
  curve.preWrapMode = wrapMode;
  curve.postWrapMode = wrapMode;
}

// A unique_ptr cannot be copied, so the adapter is cloned and each component owns its own; an
// empty adapter stays empty.
ConstantColorChangeAny::ConstantColorChangeAny(const ConstantColorChangeAny& other)
    : ConstantBehaviour(other),
      image(other.image ? other.image->Clone() : nullptr),
      endColor(other.endColor),
      startColor(other.startColor),
      curve(other.curve),
      wrapMode(other.wrapMode) {}

void ConstantColorChangeAny::Set(bool value) {
  SetEnabled(value);
  if (!value) ResetTime();
}

void ConstantColorChangeAny::Process(float nTime) {
  if (!image) return;
  float c = Mathf::Clamp01(curve.Evaluate(nTime));
  image->SetColor(startColor + (endColor - startColor) * c);
}

void ConstantColorChangeAny::OnValidate() {
  if (Application::isPlaying()) return;
  if (modifyInEditMode) Process(timeOffset);
  curve.preWrapMode = wrapMode;
  curve.postWrapMode = wrapMode;
}
