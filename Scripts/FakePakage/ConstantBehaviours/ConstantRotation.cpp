#include "Scripts/FakePakage/ConstantBehaviours/ConstantRotation.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

using namespace engine;

void ConstantRotation::Process(float nTime) {
  Vector3 e = offset + axisSpeed * nTime;
  // Whole turns add nothing but lose float precision as the clock grows.
  e = {std::fmod(e.x, 360.0f), std::fmod(e.y, 360.0f), std::fmod(e.z, 360.0f)};
  Quaternion q = Quaternion::Euler(e);
  if (useLocalRotation) transform()->SetLocalRotation(q);
  else transform()->SetRotation(q);
}
