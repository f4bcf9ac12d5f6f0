/*
 * Tests every update whether the two segments between four points cross, and logs only when the
 * answer changes.
 */
#include "CrossTester.h"

#include "Scripts/Gameplay/OutlineGeometry.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace engine;

bool CrossTester::Test(Vector2* at) const {
  // A single unset point means no crossing, and `at` is left untouched.
  for (const auto& p : points)
    if (!p) return false;
  Vector2 hit;
  bool crosses = OutlineGeometry::SegmentsIntersect(points[0]->position().xy(), points[1]->position().xy(),
                                                    points[2]->position().xy(), points[3]->position().xy(), &hit);
  if (crosses && at) *at = hit + Vector2(0, 5);
  return crosses;
}

void CrossTester::Update() {
  Vector2 tip;
  int state = Test(&tip) ? 1 : 0;
  // lastState_ starts at -1, which matches neither 0 nor 1, so the first update logs in either
  // case.
  if (state == lastState_) return;
  lastState_ = state;
  Log::Info(state ? Format("CrossTester: segments cross (red), line up to {0}", tip)
                  : std::string("CrossTester: segments apart (white)"));
}
