#pragma once
// The app shell: boots the engine on the SDL backend, runs frames, takes screenshots, and prints the
// run's summary as one JSON line at exit.
#include <string>

#include "app/Options.h"

namespace app {

/// Runs the game; returns the process exit code.
int Run(const Options& options);

/// The content folder: --content, else beside the executable (build tree or install prefix),
/// else the build tree's own. Empty when none exists.
std::string FindContentDir(const std::string& overrideDir);

/// Nearest-rank percentile of frame times.
double Percentile(std::vector<double> values, double p);

}  // namespace app
