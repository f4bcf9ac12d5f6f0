#pragma once
// Shakes the object along three looping curves. The place it sets is absolute, so it belongs on
// a child whose rest place is its parent's origin.
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

class ConstantShaking : public engine::Behaviour {
  ENGINE_COMPONENT(ConstantShaking)
 public:
  engine::Vector3 speed{1, 0, 0};
  engine::Vector3 startOffset;
  engine::Vector3 magnitude{1, 1, 1};
  engine::AnimationCurve xCurve, yCurve, zCurve;
  bool resetOnEnable = true;
  bool resetOnDisable = true;

  /// Switches the shake on or off, first returning to the rest of the curves when its reset rule
  /// says so; nothing when it already is in that state.
  void Set(bool value);
  void Step();
  float clock() const { return _t; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { Step(); }

 private:
  float _t = 0;
};
