/*
 * Runs a private clock through the curve and scales x and y by opposite amounts, while keeping the
 * z scale.
 */
#include "Scripts/FakePakage/ConstantBehaviours/ConstantSquash.h"

#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

using namespace engine;

void ConstantSquash::Awake() {
  _t += Random::value();  // squashing neighbours out of phase
}

void ConstantSquash::Update() {
  if (!_active) return;
  _t += Time::motionDeltaTime() * cycleMultiplier;
  float a = squashCurve.Evaluate(_t);
  Vector3 s = transform()->localScale();
  transform()->SetLocalScale({1 - a * scale, 1 + a * scale, s.z});
}

void ConstantSquash::Deactivate() {
  _active = false;
  // This also drops the random phase from Awake, so after Activate the curve runs on from 0.
  _t = 0;
  Vector3 s = transform()->localScale();
  transform()->SetLocalScale({1, 1, s.z});
}
