#pragma once
// The whole game booted on the off-screen SDL renderer with the built content, driven by taps as
// a player's finger would: for the walk through the menus and the menu pictures.
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "backends/null/NullPlatform.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/OffscreenWorld.h"

namespace menus_test {

/// The built content folder: $PEEKFIND_CONTENT, else <build>/content beside the test's bin folder.
/// Empty when there is none.
std::string BuiltContentDir();

struct GameWorld {
  /// Boots the game with preferences set by `prefs` (run once the engine exists, before boot).
  /// With `audio` it plays through SDL's audio output (silent, or recorded by SDL's disk writer
  /// when SDL_AUDIODRIVER=disk) instead of none.
  GameWorld(const std::string& name, const std::function<void()>& prefs, int width = 1280, int height = 720,
            bool audio = false);
  ~GameWorld();

  std::unique_ptr<testing_support::OffscreenWorld> world;
  /// Stands in for the desktop: keeps the addresses that would open in the browser.
  engine::null::NullSystem system;
  std::string dataDir;

  void Step() { world->Step(); }
  void Run(float seconds) { world->Run(seconds); }
  /// Steps until `done` holds (true) or `seconds` of game time pass (false).
  bool RunUntil(const std::function<bool()>& done, float seconds);
  /// The screen point at the middle of an interface element.
  static engine::Vector2 ScreenPoint(engine::GameObject* element);
  /// A tap on the middle of an element: press in one frame, release in the next.
  void Tap(engine::GameObject* element);
  void TapAt(engine::Vector2 screen);
  /// A drag from `from` to `to` in `steps` frames, then a release.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 8);
  /// Draws a frame and writes it under the test output folder.
  bool Shot(const std::string& file);
};

/// The first object of that name anywhere in the running scenes (active or not).
engine::GameObject* FindObject(const std::string& name);
/// The first object of that name under `root`.
engine::GameObject* FindUnder(engine::GameObject* root, const std::string& name);

}  // namespace menus_test
