#pragma once
// The menu scene "MainScreen": main screen, character roulette with its stage cards, mode
// selector, settings, age gate and the more-apps frame, under one menu manager.
namespace MainScreenScene {
/// Registers the scene under "MainScreen".
void Register();
/// Builds the scene's objects in the running engine now.
void Build();
}  // namespace MainScreenScene
