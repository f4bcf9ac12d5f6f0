#pragma once
// An engine on the SDL backend with no window: an off-screen software renderer of a fixed size,
// for golden-picture tests. The clock is manual, as on the null backend.
#include <memory>
#include <optional>
#include <string>

#include "backends/null/NullPlatform.h"
#include "backends/sdl/SdlPlatform.h"
#include "engine/core/Engine.h"

namespace testing_support {

struct OffscreenWorld {
  std::unique_ptr<engine::sdl::SdlPlatform> sdl;
  engine::null::ManualClock clock;
  engine::null::ScriptedInput input;
  std::unique_ptr<engine::Engine> engine;
  float dt = 1.0f / 60.0f;

  explicit OffscreenWorld(int width = 640, int height = 360, const std::string& dataDir = "");
  ~OffscreenWorld();

  void Step();
  void Run(float seconds);
  /// Draws one more frame and returns its pixels.
  std::optional<engine::Bitmap> Frame();
  /// Draws one more frame and writes it as PNG (under the test output folder when relative).
  bool SaveFrame(const std::string& path);
  engine::sdl::SdlRenderer& renderer() { return *sdl->renderer(); }
};

/// Mean absolute difference of two pictures per channel (0..255); a huge value when sizes differ.
double MeanAbsDiff(const engine::Bitmap& a, const engine::Bitmap& b);

/// Compares `actual` with the golden PNG at `goldenPath` (tests/data/...). When the environment
/// variable PEEKFIND_UPDATE_GOLDENS is set, or the golden is missing, writes it instead and passes.
/// `tolerance` is the allowed mean absolute difference. The actual picture is always written
/// beside the test output as `<name>.actual.png` for a person to open.
bool MatchesGolden(const engine::Bitmap& actual, const std::string& goldenPath, double tolerance, std::string* message);

}  // namespace testing_support
