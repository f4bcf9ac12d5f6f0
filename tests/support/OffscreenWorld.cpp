/*
 * Runs the engine on a headless SDL platform with a hand-driven clock and scripted input, and
 * compares the frames it draws with stored pictures. Time moves only through Step, so the same
 * calls give the same game time on each run.
 */
#include "tests/support/OffscreenWorld.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Files.h"

namespace testing_support {

OffscreenWorld::OffscreenWorld(int width, int height, const std::string& dataDir) {
  engine::sdl::SdlOptions o;
  o.headless = true;
  o.width = width;
  o.height = height;
  o.dataDir = dataDir.empty() ? std::string(PEEKFIND_TEST_OUT) + "/offscreen-data" : dataDir;
  sdl = std::make_unique<engine::sdl::SdlPlatform>(o);
  engine::Platform p = sdl->platform();
  // Only the clock and input are swapped; the engine keeps pointers to these members.
  p.clock = &clock;
  p.input = &input;
  engine = std::make_unique<engine::Engine>(p);
}

OffscreenWorld::~OffscreenWorld() {
  // The engine goes first, since it uses services that the SDL platform owns.
  engine.reset();
  sdl.reset();
}

void OffscreenWorld::Step() {
  clock.now += dt;
  engine->Tick(dt);
}

void OffscreenWorld::Run(float seconds) {
  // The small margin keeps rounding in the summed frame times from costing an extra frame.
  double end = engine->time() + seconds - 1e-6;
  while (engine->time() < end) Step();
}

std::optional<engine::Bitmap> OffscreenWorld::Frame() {
  // The request must come before the step that draws the frame. Game time therefore advances by dt
  // with each capture.
  renderer().CaptureNextFrame();
  Step();
  return renderer().ReadPixels();
}

bool OffscreenWorld::SaveFrame(const std::string& path) {
  auto img = Frame();
  if (!img) return false;
  std::filesystem::path p(path);
  if (p.is_relative()) p = std::filesystem::path(PEEKFIND_TEST_OUT) / p;
  std::filesystem::create_directories(p.parent_path());
  return renderer().SavePng(*img, p.string(), nullptr);
}

double MeanAbsDiff(const engine::Bitmap& a, const engine::Bitmap& b) {
  // Far above any mean of byte differences, which is at most 255, so pictures of different sizes
  // fail to match.
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return 1e9;
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
  return a.rgba.empty() ? 0 : sum / static_cast<double>(a.rgba.size());
}

bool MatchesGolden(const engine::Bitmap& actual, const std::string& goldenPath, double tolerance,
                   std::string* message) {
  namespace fs = std::filesystem;
  fs::path out = fs::path(PEEKFIND_TEST_OUT) / "goldens" / fs::path(goldenPath).filename();
  fs::create_directories(out.parent_path());
  // For example, a.png becomes a.actual.png.
  std::string actualPath = out.replace_extension(".actual.png").string();
  engine::sdl::SavePngFile(actual, actualPath, nullptr);
  // Any value of the variable counts, even 0.
  bool update = std::getenv("PEEKFIND_UPDATE_GOLDENS") != nullptr || !engine::files::Exists(goldenPath);
  if (update) {
    fs::create_directories(fs::path(goldenPath).parent_path());
    engine::sdl::SavePngFile(actual, goldenPath, nullptr);
    if (message) *message = "golden written: " + goldenPath;
    return true;
  }
  std::string error;
  auto golden = engine::sdl::LoadImageFile(goldenPath, &error);
  if (!golden) {
    if (message) *message = error;
    return false;
  }
  double d = MeanAbsDiff(actual, *golden);
  if (message) *message = "mean difference " + std::to_string(d) + " (actual: " + actualPath + ")";
  return d <= tolerance;
}

}  // namespace testing_support
