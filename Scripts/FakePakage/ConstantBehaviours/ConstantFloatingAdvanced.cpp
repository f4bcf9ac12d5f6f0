/*
 * Advances one clock per axis by its own speed and each frame sets the local position to
 * positionOffset plus a displacement, from noise or a sine.
 */
#include "Scripts/FakePakage/ConstantBehaviours/ConstantFloatingAdvanced.h"

#include <cmath>

#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

using namespace engine;

// Update overwrites the local position, so call this while the object stands at its rest place;
// calling it mid-swing would make the displaced position the new base.
void ConstantFloatingAdvanced::SetLocalPositionAsOffset() { positionOffset = transform()->localPosition(); }

void ConstantFloatingAdvanced::Update() {
  _t = _t + speed * Time::motionDeltaTime();
  Vector3 d;
  if (useRandomNoise) {
    d = {Noise::PerlinNoise(timeOffset.x + _t.x, 0) * magnitude.x,
         Noise::PerlinNoise(timeOffset.y + _t.y, noiseOffset) * magnitude.y,
         Noise::PerlinNoise(timeOffset.z + _t.z, 2 * noiseOffset) * magnitude.z};
  } else {
    // One sine (the x clock) drives every axis; the x time offset shifts them all alike.
    float s = std::sin(_t.x);
    d = {timeOffset.x + s * magnitude.x, timeOffset.x + s * magnitude.y, timeOffset.x + s * magnitude.z};
  }
  transform()->SetLocalPosition(positionOffset + d);
}
