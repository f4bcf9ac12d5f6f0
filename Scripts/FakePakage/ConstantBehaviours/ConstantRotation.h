#pragma once
// Turns the object at a steady rate: Euler angles grow linearly with the normalized time.
#include "Scripts/FakePakage/ConstantBehaviours/ConstantBehaviour.h"
#include "engine/math/Vector.h"

class ConstantRotation : public ConstantBehaviour {
  ENGINE_COMPONENT(ConstantRotation)
 public:
  /// Degrees at normalized time 0.
  engine::Vector3 offset;
  /// Degrees per unit of normalized time.
  engine::Vector3 axisSpeed{0, 0, 1};
  bool useLocalRotation = false;

  void Process(float nTime) override;
};
