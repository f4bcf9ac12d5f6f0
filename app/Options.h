#pragma once
// The command line of peekfind.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Screenshot {
  std::string file;
  double seconds = 0;
};

/// The shortest --fixed-dt: a thousand frames a second of game time. Anything much shorter makes
/// runs that never end (a frame time the game's float clock cannot even add).
inline constexpr double kMinFixedDt = 0.001;

struct Options {
  bool headless = false;
  std::string dataDir;
  std::string contentDir;
  std::string level;
  bool autoplay = false;
  int autoplayFinds = -1;  // -1: no limit
  bool autoplayPrintsTaps = false;
  int autoplayLevels = -1;  // quit once this many levels were completed (-1: go on)
  std::string lang;
  double fixedDt = 0;   // 0: real frame time
  double seconds = -1;  // -1: until the game quits
  std::vector<Screenshot> screenshots;
  int width = 1280, height = 720;
  bool windowSet = false;  // --window was given: it wins over the window's saved place
  bool fullscreen = false;
  bool quiet = false;
  bool drawAll = false;     // headless: draw every frame (for timing the drawing)
  bool check = false;       // check the content and exit
  bool listLevels = false;  // print every level id and exit
  unsigned seed = 0;
  bool seedSet = false;
};

/// Parses argv. On --help prints usage and returns an exit code of 0 in `exitCode`; on a bad value
/// prints a clear message to stderr and sets `exitCode` to 2.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

/// Checks one value form; empty string when fine, else the message.
std::string CheckWindowSize(const std::string& text, int& w, int& h);
std::string CheckScreenshot(const std::string& text, Screenshot& out);
std::string CheckLanguage(const std::string& text);

}  // namespace app
