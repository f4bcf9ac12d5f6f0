/*
 * Advances one shared phase and places the object at the target plus a sine displacement per axis,
 * so the target is read afresh on each step and can move.
 */
#include "Scripts/FakePakage/ConstantBehaviours/ConstantOrbit.h"

#include <cmath>

#include "Scripts/FakePakage/ConstantBehaviours/LookRotation.h"
#include "engine/core/Services.h"
#include "engine/math/Random.h"

using namespace engine;

Vector3 ConstantOrbit::TargetPosition() const { return targetTransform ? targetTransform->position() : targetPosition; }

void ConstantOrbit::Awake() {
  if (useRandomOffset) {
    constexpr float pi = 3.1415927f;
    // Replaces whatever phase was set in `offset`; turn useRandomOffset off to keep chosen phases,
    // such as those of a circle.
    offset = {Random::Range(0.0f, pi), Random::Range(0.0f, pi), Random::Range(0.0f, pi)};
  }
  Step();
}

void ConstantOrbit::Step() {
  t += Time::motionDeltaTime() * speedMultiplier;
  Vector3 v = Vector3{axisMultiplier.x * std::sin(t + offset.x), axisMultiplier.y * std::sin(t + offset.y),
                      axisMultiplier.z * std::sin(t + offset.z)} *
              radius;
  if (v != Vector3::zero()) LookAt(*transform(), {v.x, 0, v.z});
  transform()->SetPosition(TargetPosition() + v);
}
