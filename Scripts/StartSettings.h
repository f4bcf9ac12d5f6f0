#pragma once
// What the game is told when it starts: where to begin, and whether it plays itself. The app fills
// it in from the command line.
#include <string>

struct StartSettings {
  /// A level id to start straight in; empty: the splash, then the menus.
  std::string level;
  /// The game plays itself (Autoplay): from the menus, or in the level it started in.
  bool autoplay = false;
  /// Autoplay stops tapping after this many finds (-1: no limit).
  int autoplayFinds = -1;
  /// Autoplay prints its taps for real input to make (a browser test's touches) instead of tapping.
  bool autoplayPrintsTaps = false;
};
