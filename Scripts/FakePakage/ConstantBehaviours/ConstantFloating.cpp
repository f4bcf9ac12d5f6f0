#include "Scripts/FakePakage/ConstantBehaviours/ConstantFloating.h"

#include <cmath>

#include "engine/core/Services.h"
#include "engine/core/Transform.h"

using namespace engine;

void ConstantFloating::Start() { _offset = transform()->localPosition(); }

void ConstantFloating::Update() {
  _time += Time::motionDeltaTime() * speed * 3.1415927f;
  // Keep the phase small so that a long-running swing stays smooth.
  _time = std::fmod(_time, 2.0f * 3.1415927f);
  float s = std::sin(_time) * height;
  transform()->SetLocalPosition(_offset + extraOffset + (horizontal ? Vector3{s, 0, 0} : Vector3{0, s, 0}));
}
