#pragma once
// Where the desktop window opens: as the last run left it (its place, its size, full screen),
// kept in the preferences, unless that place is no longer on any display or the values are
// damaged; then at the usual size in the middle of the screen.
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/SdlPlatform.h"

namespace app {

using engine::sdl::WindowBox;

/// The window as the preferences hold it; a value absent (or of the wrong type) is empty.
struct SavedWindow {
  std::optional<int> x, y, width, height;
  bool fullscreen = false;
};

struct WindowPlan {
  WindowBox box;
  bool centred = true;  // the box's size in the middle of the screen (its x and y unused)
  bool fullscreen = false;
  /// Why the saved place was not used (empty when it was, or when there was none).
  std::string problem;
};

/// The smallest and largest window sizes (as --window takes them).
inline constexpr int kMinWindowWidth = 160, kMinWindowHeight = 120, kMaxWindowSide = 16384;

/// This run's window from the saved one, the displays' usable areas and the usual size.
WindowPlan PlanWindow(const SavedWindow& saved, const std::vector<WindowBox>& displays, int defaultWidth,
                      int defaultHeight);

/// Reads and writes the window's keys in the running engine's preferences.
SavedWindow ReadSavedWindow();
void SaveWindow(const WindowBox& windowed, bool fullscreen);

}  // namespace app
