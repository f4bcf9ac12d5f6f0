#pragma once
// Swings the object around a point on per-axis sines (a circle when two axes are a quarter turn
// apart), turned each step towards the point below its swing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

class ConstantOrbit : public engine::Behaviour {
  ENGINE_COMPONENT(ConstantOrbit)
 public:
  /// When set, the orbit follows it; else it circles `targetPosition`.
  engine::Ref<engine::Transform> targetTransform;
  engine::Vector3 targetPosition;
  /// Zero on every axis: nothing moves until an author sets it.
  engine::Vector3 axisMultiplier;
  float radius = 1;
  float speedMultiplier = 1;
  /// Start each axis at a random phase, so that several orbits do not move in step.
  bool useRandomOffset = true;
  /// Per-axis phase, radians.
  engine::Vector3 offset;
  float t = 0;
  /// Also run while authoring.
  bool showOnScene = false;

  engine::Vector3 TargetPosition() const;
  void Step();

 protected:
  void Awake() override;
  void OnEnable() override { t = 0; }
  void Update() override { Step(); }
};
