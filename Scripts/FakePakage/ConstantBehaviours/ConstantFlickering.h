#pragma once
// Fades a canvas group in along a curve, over and over: one cycle lasts 1 / flickerSpeed seconds.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/CanvasGroup.h"

class ConstantFlickering : public engine::Behaviour {
  ENGINE_COMPONENT(ConstantFlickering)
 public:
  /// Cycles per second.
  float flickerSpeed = 0.5f;
  /// Empty: the group on this object.
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::AnimationCurve alphaCurve = engine::AnimationCurve::EaseInOut();
  float startAlpha = 0;
  float endAlpha = 1;
  /// The place in the current cycle, 0..1.
  float time = 0;
  bool resetOnDisable = true;

  void Set(bool value);
  /// The alpha at cycle place `t`.
  float AlphaAt(float t) const;

 protected:
  void Awake() override;
  void Update() override;
};
