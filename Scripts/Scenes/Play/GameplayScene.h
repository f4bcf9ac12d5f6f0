#pragma once
// The play scene ("Gameplay"): camera, background and side masks, the placed objects' container,
// the play interface (objective bar, score, hint button, side bars), the dialogue popup, the
// flashlight, feedback effects and the level manager that builds the chosen level.

namespace GameplayScene {
/// Registers the scene's loading work and builder.
void Register();
/// Builds the scene into the scene being built.
void Build();
}  // namespace GameplayScene
