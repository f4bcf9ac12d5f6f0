#pragma once
// Squash and stretch: wider means flatter, taller means narrower, along a curve of its own clock.
// It sets the x and y scale outright (around 1), so size the object by its sprite or a parent.
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"

class ConstantSquash : public engine::Behaviour {
  ENGINE_COMPONENT(ConstantSquash)
 public:
  /// Curve time per second.
  float cycleMultiplier = 0;
  /// How far the curve's value squashes: 0.2 at a value of 0.5 gives (0.9, 1.1).
  float scale = 0;
  engine::AnimationCurve squashCurve;

  /// Pauses without disabling; Deactivate also returns to the rest shape.
  void Activate() { _active = true; }
  void Deactivate();
  bool active() const { return _active; }
  float clock() const { return _t; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  float _t = 0;
  bool _active = true;
};
