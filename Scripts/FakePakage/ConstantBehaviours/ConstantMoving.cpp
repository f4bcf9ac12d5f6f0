/*
 * Adds one movingSpeed step to the world position per update, and holds still while motion is
 * reduced.
 */
#include "Scripts/FakePakage/ConstantBehaviours/ConstantMoving.h"

#include "engine/core/Motion.h"
#include "engine/core/Transform.h"

using namespace engine;

void ConstantMoving::Update() {
  if (Motion::Reduced()) return;
  transform()->SetPosition(transform()->position() + (vertical ? Vector3::up() : Vector3::right()) * movingSpeed);
}
