#pragma once
// The start-up scene: the brand splash, then the menu scene (or a level chosen on the command line).
struct StartSettings;

namespace StartupScene {
/// Registers the scene "Startup"; it starts straight in the settings' level when they name one.
void Register(const StartSettings& start);
}  // namespace StartupScene
