#pragma once
// A test world whose frames last 1/64 s, so that clocks add up exactly in floats.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "tests/support/TestWorld.h"

namespace motion_test {

inline constexpr float kFrame = 1.0f / 64.0f;
inline constexpr float kPi = 3.14159265f;

struct World : testing_support::TestWorld {
  World() { dt = kFrame; }
  /// Frames until `seconds` (a multiple of 1/64) of game time have passed.
  void Seconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / dt))); }
  engine::GameObject* Make(const char* name, engine::Vector3 position = {}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetLocalPosition(position);
    return go;
  }
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectColor(engine::Color actual, engine::Color expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

}  // namespace motion_test
