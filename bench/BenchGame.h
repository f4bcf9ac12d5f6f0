#pragma once
// The game as the app boots it (content, managers, audio, scenes) for the benchmarks that play
// the busiest level of the built content: on the off-screen SDL renderer with a manual clock, the
// autoplayer closing dialogues and making up to `finds` finds (-1: all of them).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Scripts/Content/GameContent.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "app/GameHooks.h"
#include "backends/null/NullPlatform.h"
#include "backends/sdl/SdlPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace bench_game {

/// $PEEKFIND_CONTENT, else the build's own content folder; empty when neither holds content.
inline std::string ContentDir() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("PEEKFIND_CONTENT"); env && fs::exists(fs::path(env) / "content.json")) return env;
  if (fs::exists(fs::path(PEEKFIND_BUILD_CONTENT_DIR) / "content.json")) return PEEKFIND_BUILD_CONTENT_DIR;
  return {};
}

/// The first level, in play order, with the most placed objects.
inline SceneLevelInfo* Busiest(const GameContent& content) {
  SceneLevelInfo* best = nullptr;
  for (const std::string& id : content.LevelIds())
    if (SceneLevelInfo* l = content.FindLevel(id); l && (!best || l->levels.size() > best->levels.size())) best = l;
  return best;
}

struct Setup {
  std::string dataName;  // the scratch data folder's name under the temporary folder
  int width = 1920, height = 1080;
  int finds = -1;
  bool drawFrames = false;
  /// The renderer the engine draws with, given SDL's (none: SDL's itself).
  std::function<engine::IRenderer*(engine::sdl::SdlRenderer*)> renderer;
};

struct BenchGame {
  std::unique_ptr<engine::sdl::SdlPlatform> sdl;
  engine::null::ManualClock clock;
  engine::null::ScriptedInput input;
  std::unique_ptr<engine::Engine> engine;
  SceneLevelInfo* level = nullptr;

  BenchGame(const std::string& content, const Setup& setup) {
    namespace fs = std::filesystem;
    std::string data = (fs::temp_directory_path() / setup.dataName).string();
    fs::remove_all(data);
    fs::create_directories(data);
    engine::sdl::SdlOptions o;
    o.headless = true;
    o.width = setup.width;
    o.height = setup.height;
    o.dataDir = data;
    sdl = std::make_unique<engine::sdl::SdlPlatform>(o);
    engine::Platform p = sdl->platform();
    p.clock = &clock;
    p.input = &input;
    if (setup.renderer) p.renderer = setup.renderer(sdl->renderer());
    GameManager::Instance = {};
    SaveManager::Instance = {};
    LanguageManager::Instance = {};
    LevelManager::Instance = {};
    engine = std::make_unique<engine::Engine>(p);
    engine->drawFrames = setup.drawFrames;
    engine::Application::SetContentPath(content);
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.autoplayFinds = setup.finds;
    RegisterGame(options);
    level = Busiest(GameContent::Instance());
  }
  ~BenchGame() {
    GameContent::Instance().Clear();
    engine.reset();
    sdl.reset();
    GameManager::Instance = {};
    SaveManager::Instance = {};
    LanguageManager::Instance = {};
    LevelManager::Instance = {};
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  void Step() {
    clock.now += 1.0 / 60;
    engine->Tick(1.0f / 60);
  }
  /// Loads the play scene with the busiest level and runs the frame in which the level is built.
  void Build() {
    GameManager::Instance->currentLevel = level;
    engine::SceneManager::LoadScene("Gameplay");
    Step();
  }
  bool Complete() const {
    LevelManager* lm = LevelManager::Instance.get();
    ObjectiveBar* bar = lm ? lm->objectives.get() : nullptr;
    return bar && bar->isComplete;
  }
};

}  // namespace bench_game
