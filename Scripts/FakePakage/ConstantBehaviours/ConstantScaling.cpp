/*
 * Sets the local scale to offset plus multiplier times the curve value: 0.5 gives 1.5 with the
 * defaults.
 */
#include "Scripts/FakePakage/ConstantBehaviours/ConstantScaling.h"

#include "engine/core/Transform.h"

using namespace engine;

void ConstantScaling::Process(float nTime) {
  float c = curve.Evaluate(nTime);
  transform()->SetLocalScale(offset + multiplier * c);
  curve.postWrapMode = wrapMode;
}
