#pragma once
// A test world whose frames last 1/64 s, so that tween times add up exactly in floats.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

namespace tween_test {

inline constexpr float kFrame = 1.0f / 64.0f;

struct World : testing_support::TestWorld {
  World() { dt = kFrame; }
  /// Frames until `seconds` (a multiple of 1/64) of game time have passed.
  void Seconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / kFrame))); }
  engine::Transform* Make(const char* name, engine::Vector3 position = {}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    return go->transform();
  }
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// The z angle of a transform as a signed angle, so that -5 and 355 compare equal.
inline float AngleZ(const engine::Transform* t) { return engine::Mathf::DeltaAngle(0.0f, t->eulerAngles().z); }

}  // namespace tween_test
