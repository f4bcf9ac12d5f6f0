/*
 * Reads the window's saved values from the preferences, turns them into a plan for opening it, and
 * writes them back. ReadSavedWindow and SaveWindow share the same keys and need the engine's
 * preferences to be running. PlanWindow works from its arguments alone, so it can be tried with
 * any set of displays.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Preferences.h"

namespace app {

namespace {
// Enough of the window's top edge on a display to take hold of it and drag it back.
constexpr int kGraspWidth = 120, kGraspHeight = 40;

// On a display 1920 wide at x 0, a window 800 wide at x 1800 shows 120 pixels and passes; at x
// 1850 it shows 70 and fails. The top edge must also lie on the display with 40 pixels below it:
// on a height of 1080, y 1040 is the last that passes.
bool Graspable(const WindowBox& w, const WindowBox& d) {
  const long left = std::max<long>(w.x, d.x), right = std::min<long>(long{w.x} + w.width, long{d.x} + d.width);
  const long need = std::min(w.width, kGraspWidth);
  return right - left >= need && w.y >= d.y && long{w.y} + kGraspHeight <= long{d.y} + d.height;
}

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }
}  // namespace

// Starts from the usual size, centred, and improves on it step by step, so each early return
// leaves a usable plan. The full-screen choice is kept whatever happens to the box.
WindowPlan PlanWindow(const SavedWindow& saved, const std::vector<WindowBox>& displays, int defaultWidth,
                      int defaultHeight) {
  WindowPlan plan;
  plan.box = {0, 0, defaultWidth, defaultHeight};
  plan.fullscreen = saved.fullscreen;
  if (!saved.width && !saved.height) return plan;
  if (!saved.width || !saved.height) {
    plan.problem = "the window's saved size has only one side";
    return plan;
  }
  const int w = *saved.width, h = *saved.height;
  if (w < kMinWindowWidth || h < kMinWindowHeight || w > kMaxWindowSide || h > kMaxWindowSide) {
    plan.problem = "the window's saved size " + SizeText(w, h) + " is out of range (" +
                   SizeText(kMinWindowWidth, kMinWindowHeight) + " to " + SizeText(kMaxWindowSide, kMaxWindowSide) +
                   ")";
    return plan;
  }
  // From here the saved size counts even if the place does not. A missing x or y just centres it,
  // with no problem reported.
  plan.box.width = w;
  plan.box.height = h;
  if (!saved.x || !saved.y) return plan;
  const WindowBox at{*saved.x, *saved.y, w, h};
  for (const WindowBox& d : displays) {
    // The first display that fits wins. The corner stays and only the size is trimmed: 2560x1400
    // on a 1920x1040 display becomes 1920x1040, but never below the smallest window size.
    if (!Graspable(at, d)) continue;
    // Kept where it was, no larger than that display.
    plan.box = {at.x, at.y, std::min(w, std::max(d.width, kMinWindowWidth)),
                std::min(h, std::max(d.height, kMinWindowHeight))};
    plan.centred = false;
    return plan;
  }
  if (!displays.empty())
    plan.problem = "the window's saved place " + std::to_string(at.x) + "," + std::to_string(at.y) +
                   " is off every display";
  // No display to measure against (or none that shows it): the saved size, in the middle.
  for (const WindowBox& d : displays)
    if (d.width > 0 && d.height > 0) {
      plan.box.width = std::min(plan.box.width, std::max(d.width, kMinWindowWidth));
      plan.box.height = std::min(plan.box.height, std::max(d.height, kMinWindowHeight));
      break;
    }
  return plan;
}

SavedWindow ReadSavedWindow() {
  SavedWindow s;
  // A value of another type reads as absent (the store gives the default, so ask with two).
  auto read = [](const char* key) -> std::optional<int> {
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    // A stored 800 answers 800 both times, while a value of another type answers 0 and then 1. A
    // stored 0 still counts as present.
    const int32_t a = engine::PlayerPrefs::GetInt(key, 0), b = engine::PlayerPrefs::GetInt(key, 1);
    if (a != b) return std::nullopt;
    return a;
  };
  s.x = read(SaveKey::WINDOW_X);
  s.y = read(SaveKey::WINDOW_Y);
  s.width = read(SaveKey::WINDOW_WIDTH);
  s.height = read(SaveKey::WINDOW_HEIGHT);
  s.fullscreen = engine::PlayerPrefs::GetInt(SaveKey::WINDOW_FULLSCREEN, 0) == 1;
  return s;
}

// Takes the box of the window when not full screen, and stores it even if fullscreen is true. Both
// sides are written together, as PlanWindow rejects a size with only one.
void SaveWindow(const WindowBox& windowed, bool fullscreen) {
  engine::PlayerPrefs::SetInt(SaveKey::WINDOW_X, windowed.x);
  engine::PlayerPrefs::SetInt(SaveKey::WINDOW_Y, windowed.y);
  engine::PlayerPrefs::SetInt(SaveKey::WINDOW_WIDTH, windowed.width);
  engine::PlayerPrefs::SetInt(SaveKey::WINDOW_HEIGHT, windowed.height);
  engine::PlayerPrefs::SetInt(SaveKey::WINDOW_FULLSCREEN, fullscreen ? 1 : 0);
}

}  // namespace app
