#pragma once
// The start-up scene: the brand splash, then the menu scene (or a level chosen on the command line).
#include <string>

namespace StartupScene {
/// `level`: a level id to start straight in, or empty.
void Register(const std::string& level);
}  // namespace StartupScene
