#pragma once
// What this run of the game did, for the summary the app prints at exit: the level being played,
// its finds, and the levels completed in order. Kept by the running engine, so it starts empty
// with each engine.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ObjectiveBar;

namespace PlaySession {
/// Follows the objective bar of a newly built play scene.
void Watch(ObjectiveBar* bar);
/// Adds level, found, wanted, completed and levels_completed to a summary.
void Summary(nlohmann::json& out);
const std::vector<std::string>& levelsCompleted();
}  // namespace PlaySession
