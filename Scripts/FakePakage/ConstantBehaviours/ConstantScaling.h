#pragma once
// Scales the object along a curve of the normalized time.
#include "Scripts/FakePakage/ConstantBehaviours/ConstantBehaviour.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

class ConstantScaling : public ConstantBehaviour {
  ENGINE_COMPONENT(ConstantScaling)
 public:
  engine::Vector3 offset{1, 1, 1};
  engine::Vector3 multiplier{1, 1, 1};
  engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut();
  engine::WrapMode wrapMode = engine::WrapMode::Loop;

  void Process(float nTime) override;
};
