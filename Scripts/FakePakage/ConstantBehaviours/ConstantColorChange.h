#pragma once
// Tints a UI image between two colours along a curve of the normalized time.
#include "Scripts/FakePakage/ConstantBehaviours/ConstantBehaviour.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

class ConstantColorChange : public ConstantBehaviour {
  ENGINE_COMPONENT(ConstantColorChange)
 public:
  /// Empty: the image on this object.
  engine::Ref<engine::Image> image;
  engine::Color endColor;
  engine::Color startColor;
  engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut();

  /// Off also rewinds, so the image shows its colour at `timeOffset` while stopped.
  void Set(bool value);
  void Process(float nTime) override;

 protected:
  void Awake() override;
};
