/*
 * Boots the game on an off-screen SDL world and drives it frame by frame. The constructor replaces
 * the world's engine with one that uses the test's clock, input and system, then applies
 * preferences, registers the game and loads the "Startup" scene. Taps and drags set the test input
 * and step the engine, so each change is seen by a frame of its own.
 */
#include "tests/menus/MenuWorld.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "app/GameHooks.h"
#include "backends/sdl/AudioSdl.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace menus_test {

std::string BuiltContentDir() {
  namespace fs = std::filesystem;
  // A folder named by the variable but lacking content.json is passed over, and the next place is
  // tried.
  if (const char* env = std::getenv("PEEKFIND_CONTENT"); env && fs::exists(fs::path(env) / "content.json")) return env;
#ifdef PEEKFIND_BUILD_CONTENT_DIR
  if (fs::exists(fs::path(PEEKFIND_BUILD_CONTENT_DIR) / "content.json")) return PEEKFIND_BUILD_CONTENT_DIR;
#endif
  char exe[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  // readlink adds no ending zero, so the length it returned bounds the string. For example,
  // /b/bin/menus gives /b/bin, then /b, then /b/content.
  fs::path dir = fs::path(std::string(exe, static_cast<size_t>(n))).parent_path().parent_path() / "content";
  return fs::exists(dir / "content.json") ? dir.string() : std::string();
}

GameWorld::GameWorld(const std::string& name, const std::function<void()>& prefs, int width, int height, bool audio) {
  dataDir = testing_support::ScratchDir(name);
  world = std::make_unique<testing_support::OffscreenWorld>(width, height, dataDir);
  // The same engine, but web pages go to a list instead of a browser.
  world->engine.reset();
  if (audio) world->sdl->SetAudio(sdl::CreateSdlAudio(true));
  system.dataPath = dataDir;
  // The platform is copied after the audio output is set, then three of its parts are swapped for
  // the test's own. The engine gets pointers to them, so they must outlive it.
  Platform p = world->sdl->platform();
  p.clock = &world->clock;
  p.input = &world->input;
  p.system = &system;
  world->engine = std::make_unique<Engine>(p);
  world->engine->drawFrames = false;  // only the frames a test keeps are drawn
  Application::SetContentPath(BuiltContentDir());
  // Preferences are set before the game is registered and its first scene loaded, so the start
  // already sees them.
  if (prefs) prefs();
  app::Options options;
  options.headless = true;
  RegisterGame(options);
  SceneManager::LoadScene("Startup");
}

// Members are destroyed in reverse order, which would end `system` before `world`; the engine
// using it is therefore taken down first.
GameWorld::~GameWorld() { world.reset(); }

bool GameWorld::RunUntil(const std::function<bool()>& done, float seconds) {
  double end = world->engine->time() + seconds;
  while (world->engine->time() < end) {
    if (done()) return true;
    Step();
  }
  // Asks once more after the last step, so a condition met by that very frame still counts.
  return done();
}

Vector2 GameWorld::ScreenPoint(GameObject* element) {
  auto* rt = element ? dynamic_cast<RectTransform*>(element->transform()) : nullptr;
  Canvas* canvas = element ? element->GetComponentInParent<Canvas>(true) : nullptr;
  if (!rt || !canvas) return {};
  Vector2 c = rt->rect().center();
  return canvas->rootCanvas()->WorldToScreenPoint(rt->TransformPoint({c.x, c.y, 0}));
}

void GameWorld::TapAt(Vector2 screen) {
  world->input.PressAt(screen);
  Step();
  world->input.ReleaseAt(screen);
  Step();
}

void GameWorld::Tap(GameObject* element) { TapAt(ScreenPoint(element)); }

void GameWorld::Drag(Vector2 from, Vector2 to, int steps) {
  world->input.PressAt(from);
  Step();
  for (int i = 1; i <= steps; ++i) {
    // Moves in equal parts: from 100 to 180 in 8 steps is 10 a frame, and the last step lands on
    // `to`. With 0 steps there is only the press and the release.
    world->input.MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Step();
  }
  world->input.ReleaseAt(to);
  Step();
}

bool GameWorld::Shot(const std::string& file) {
  world->engine->drawFrames = true;
  bool ok = world->SaveFrame(file);
  world->engine->drawFrames = false;
  return ok;
}

GameObject* FindUnder(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name == name) return root;
  Transform* t = root->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (GameObject* g = FindUnder(t->GetChild(i)->gameObject(), name)) return g;
  return nullptr;
}

GameObject* FindObject(const std::string& name) {
  Scene* scene = SceneManager::GetActiveScene();
  if (!scene) return nullptr;
  for (GameObject* root : scene->GetRootGameObjects())
    if (GameObject* g = FindUnder(root, name)) return g;
  return nullptr;
}

}  // namespace menus_test
