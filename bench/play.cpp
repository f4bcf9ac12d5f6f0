// The play scene: building a busy level (300 placed objects, 10 objectives), cold (a fresh engine:
// templates, pictures and outlines made anew) and warm (the scene loaded again), and one frame of
// play with a finger held on the scene at 100, 300 and 1,000 placed objects, game logic only
// (frames are not drawn).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Gameplay/Item.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/SceneLevelInfo.h"
#include "Scripts/Scenes/Play/GameplayScene.h"
#include "backends/null/NullPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

using namespace engine;

namespace {

// The default for Game, and so the size of both build benchmarks. BM_PlayFrame passes its own
// count instead.
constexpr int kBusy = 300;
// Placed objects take the templates in turn, so with 300 objects each kind appears 10 times.
constexpr int kKinds = 30;
// Objective o uses template o * 3, so the last one reaches index 27. That index has to stay below
// kKinds.
constexpr int kObjectives = 10;

// The seed varies height and colour. The vertical half-axis is 30 + seed % 14, so seeds 0 and 14
// share a shape while seed 13 gives 43. Red is 40 + seed * 7, which is 243 for the last kind (29);
// from seed 31 on it would wrap round in the byte.
SpritePtr Blob(int seed) {
  // A rounded blob, so the outline tracer has real work.
  Bitmap b;
  b.width = b.height = 96;
  b.rgba.assign(size_t{96} * 96 * 4, 0);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      float dx = (x - 48) / 44.0f, dy = (y - 48) / (30.0f + seed % 14);
      if (dx * dx + dy * dy > 1) continue;
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(40 + seed * 7), p[1] = 160, p[2] = 90, p[3] = 255;
    }
  SpriteImport import;
  import.pixelsPerUnit = 100;
  return Sprites::FromBitmap(std::move(b), "blob" + std::to_string(seed), import);
}

// Owns all that one play scene needs. The engine is built on np's platform, and gm points at the
// level without owning it, so both have to be there for as long as the engine runs.
struct Game {
  null::NullPlatform np;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SceneLevelInfo> level;
  GameManager* gm = nullptr;

  explicit Game(int placed = kBusy) {
    np.system.dataPath = (std::filesystem::temp_directory_path() / "peekfind_bench_play").string();
    // Empties the folder so that progress saved by an earlier Game does not carry over into this
    // one.
    std::filesystem::remove_all(np.system.dataPath);
    std::filesystem::create_directories(np.system.dataPath);
    engine = std::make_unique<Engine>(np.platform());
    engine->drawFrames = false;
    // These are statics and outlive a Game, so they are cleared before the new managers are added.
    GameManager::Instance = {};
    SaveManager::Instance = {};
    LanguageManager::Instance = {};
    LevelManager::Instance = {};
    GameObject* game = GameObject::Create("Game");
    gm = game->AddComponent<GameManager>();
    game->AddComponent<SaveManager>([](SaveManager& s) { s.fileName = "progress"; });
    game->AddComponent<LanguageManager>();
    GameplayScene::Register();

    std::vector<Ref<GameObject>> templates;
    for (int k = 0; k < kKinds; ++k) {
      SpritePtr pic = Blob(k);
      GameObject* t = GameObject::CreateTemplate("Kind" + std::to_string(k));
      t->AddComponent<SpriteRenderer>([&](SpriteRenderer& sr) { sr.sprite = pic; });
      t->AddComponent<Item>([&](Item& it) {
        it.id = "Kind" + std::to_string(k);
        it.sprite = pic;
      });
      templates.emplace_back(t);
    }
    Bitmap bg;
    // At 20 pixels per unit, 600 x 280 pixels make the 30 x 14 units the grid below is computed
    // for.
    bg.width = 600;
    bg.height = 280;
    bg.rgba.assign(size_t{600} * 280 * 4, 200);
    SpriteImport bgImport;
    bgImport.pixelsPerUnit = 20;
    level = std::make_unique<SceneLevelInfo>();
    level->id = "Torvex_Bench_Classic";
    level->bgSprite = Sprites::FromBitmap(std::move(bg), "bg", bgImport);
    level->bgScale = {1, 1};
    for (int o = 0; o < kObjectives; ++o) level->objectives.push_back(templates[static_cast<size_t>(o) * 3]);
    // A grid as wide as the background is (30 x 14 units), denser as objects are added.
    const int cols = static_cast<int>(std::lround(std::sqrt(placed * 30.0 / 14.0)));
    // Rounded up so the last, partly filled row counts: 300 objects give 25 columns and 12 rows.
    // At least one object is needed, since zero would make cols zero and divide by it.
    const int rows = (placed + cols - 1) / cols;
    for (int i = 0; i < placed; ++i) {
      SceneLevelInfo::SceneItemInfo info;
      info.objectTemplate = templates[static_cast<size_t>(i % kKinds)];
      int column = i % cols, row = i / cols;
      // With 300 objects the columns are 1.15 units apart, from -14 to 13.6, and the rows 1.05
      // apart, from -6 to 5.55.
      info.position = {-14.0f + static_cast<float>(column) * 28.75f / static_cast<float>(cols),
                       -6.0f + static_cast<float>(row) * 12.6f / static_cast<float>(rows), 0};
      info.ordenInLayer = i % 7;
      level->levels.push_back(info);
    }
    gm->currentLevel = level.get();
  }
  ~Game() {
    // The engine goes first, while the platform and the level are still alive; the statics are
    // cleared after it.
    engine.reset();
    GameManager::Instance = {};
    SaveManager::Instance = {};
    LanguageManager::Instance = {};
    LevelManager::Instance = {};
  }
  /// Loads the play scene and runs the frame in which the level is built.
  void Build() {
    SceneManager::LoadScene("Gameplay");
    engine->Tick(1.0f / 60);
  }
};

void BM_BuildLevelCold(benchmark::State& state) {
  Log::SetEchoLevel(LogLevel::Error);
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>();
    state.ResumeTiming();
    game->Build();
    state.PauseTiming();
    benchmark::DoNotOptimize(LevelManager::Instance->GetSceneItems().size());
    // Destroyed here, while timing is paused. Left to the closing brace, the teardown would be
    // counted in the build time.
    game.reset();
    state.ResumeTiming();
  }
}
// A fixed count, because each pass also has a long setup that is not timed.
BENCHMARK(BM_BuildLevelCold)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BuildLevelWarm(benchmark::State& state) {
  Log::SetEchoLevel(LogLevel::Error);
  Game game;
  // The first build is done outside the loop, so the timed ones reuse what this engine already
  // holds.
  game.Build();
  for (auto _ : state) {
    game.Build();
    benchmark::DoNotOptimize(LevelManager::Instance->GetSceneItems().size());
  }
}
BENCHMARK(BM_BuildLevelWarm)->Unit(benchmark::kMillisecond);

void BM_PlayFrame(benchmark::State& state) {
  Log::SetEchoLevel(LogLevel::Error);
  Game game(static_cast<int>(state.range(0)));
  game.Build();
  game.engine->Tick(1.0f / 60);
  // The finger goes down once and is never released, so the loop measures a drag and not repeated
  // taps.
  game.np.input.PressAt({960, 540});
  game.engine->Tick(1.0f / 60);
  float x = 960;
  int dir = 1;
  for (auto _ : state) {
    x += 3.0f * static_cast<float>(dir);
    // Turns after the limit is passed: x climbs from 960 to 1203, then falls to 699, and so on.
    // One step back is inside the limits again, so it cannot get stuck flipping.
    if (x > 1200 || x < 700) dir = -dir;
    game.np.input.MoveTo({x, 540});
    game.np.clock.now += 1.0 / 60;
    game.engine->Tick(1.0f / 60);
  }
  // Counted from the container the level was built into, not copied from the argument.
  state.counters["placed"] = static_cast<double>(LevelManager::Instance->itemsContainer()->childCount());
}
BENCHMARK(BM_PlayFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
