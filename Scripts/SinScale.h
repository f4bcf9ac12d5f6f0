#pragma once
// A pulse of the uniform scale: out to `scale` and back to the rest scale, over and over, as one
// looping tween filed under this component.
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

class SinScale : public engine::Behaviour {
  ENGINE_COMPONENT(SinScale)
 public:
  engine::Ease ease = engine::Ease::InOutSine;
  /// One pulse (out and back) lasts 4 / speed seconds.
  float speed = 1;
  /// The pulse's peak scale.
  float scale = 1.1f;
  bool playOnAwake = false;
  bool resetOnEnable = false;
  /// The rest scale, taken when the pulse starts (and at creation, so that a Stop before any
  /// Play keeps the object's own size).
  float sourceScale = 1;

  void Play();
  void Stop();
  void ResetMovement();

 protected:
  void Awake() override;
  void OnEnable() override;
};
