#pragma once
// A running engine on the null backend, for tests: manual clock, scripted input, recorded draws.
#include <functional>
#include <memory>

#include "backends/null/NullPlatform.h"
#include "engine/core/Engine.h"

namespace testing_support {

struct TestWorld {
  engine::null::NullPlatform null;
  std::unique_ptr<engine::Engine> engine;
  float dt = 1.0f / 60.0f;

  TestWorld() { engine = std::make_unique<engine::Engine>(null.platform()); }
  /// An engine whose platform `adjust` changes first (to leave out a service, say).
  explicit TestWorld(const std::function<void(engine::Platform&)>& adjust) {
    engine::Platform p = null.platform();
    adjust(p);
    engine = std::make_unique<engine::Engine>(p);
  }
  explicit TestWorld(const std::string& dataPath) {
    null.system.dataPath = dataPath;
    engine = std::make_unique<engine::Engine>(null.platform());
  }
  ~TestWorld() { engine.reset(); }

  /// One frame; the manual clock follows game time.
  void Step() {
    null.clock.now += dt;
    engine->Tick(dt);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  /// Frames until `seconds` of game time have passed.
  void Run(float seconds) {
    double end = engine->time() + seconds - 1e-6;
    while (engine->time() < end) Step();
  }
  /// A tap: press in one frame, release in the next.
  void Tap(engine::Vector2 screen) {
    null.input.PressAt(screen);
    Step();
    null.input.ReleaseAt(screen);
    Step();
  }
};

/// A fresh scratch folder under the build tree for the running test, emptied first.
std::string ScratchDir(const std::string& name);

}  // namespace testing_support
