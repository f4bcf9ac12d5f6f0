#pragma once
// What the app shell asks of the game: its scenes, where to start, and its part of the summary.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Options.h"

namespace app {

struct GameHooks {
  /// The scene the app loads first.
  std::string firstScene;
  /// Adds the game's fields (level, found, wanted, completed, levels_completed, ...) to the summary.
  std::function<void(nlohmann::json&)> summary;
  /// Checked after every frame: true ends the run.
  std::function<bool()> finished;
};

}  // namespace app

/// Registers the game's scenes with the running engine and returns its hooks (app/GameEntry.cpp).
app::GameHooks RegisterGame(const app::Options& options);
struct ContentDecoders;
/// Checks every asset of a content folder (Scripts/Content/ContentCheck.h), printing each problem;
/// returns the exit code.
int CheckContent(const std::string& contentDir, const ContentDecoders& decoders);
/// Prints every level id of a content folder; returns the exit code.
int ListLevels(const std::string& contentDir);
