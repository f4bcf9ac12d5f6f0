// The busiest level of the built content (the one with the most placed objects): building it cold
// (a fresh engine, its pictures decoded and its outlines traced anew) and warm (the scene loaded
// again); one frame of play on it with a finger dragging the scene; and frames of whole plays of it
// by the autoplayer (start dialogue, every find with its flight, sound and progress save, up to the
// completion): their mean, the slowest, and the frames in which a tap finds an object. Game logic
// only: frames are not drawn.
//
// The content folder is $PEEKFIND_CONTENT, else the build's own content folder. Without built
// content the benchmarks skip with a message.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "Scripts/Autoplay.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/Gameplay/DialogueController.h"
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
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// The busiest level's game, frames not drawn, up to `finds` finds (-1: all of them); while the
// start dialogue is open, frames until it closes.
struct RealGame : bench_game::BenchGame {
  RealGame(const std::string& content, int finds)
      : BenchGame(content, {.dataName = "peekfind_bench_level", .finds = finds}) {}
  /// Frames until the start dialogue has been closed (at most 20 s of game time).
  void PlayUntilDialogueCloses() {
    for (int i = 0; i < 20 * 60; ++i) {
      Step();
      LevelManager* lm = LevelManager::Instance.get();
      DialogueController* d = lm ? lm->dialogController.get() : nullptr;
      if (i > 30 && (!d || !d->isOpen)) return;
    }
  }
};

bool Skip(benchmark::State& state, const std::string& content) {
  if (!content.empty()) return false;
  state.SkipWithError("no built content: build the content target or set PEEKFIND_CONTENT");
  return true;
}

void Label(benchmark::State& state, const SceneLevelInfo* level) {
  if (!level) return;
  state.SetLabel(level->id);
  state.counters["placed"] = static_cast<double>(level->levels.size());
  state.counters["objectives"] = static_cast<double>(level->objectives.size());
}

void BM_BusiestLevelBuildCold(benchmark::State& state) {
  Log::SetEchoLevel(LogLevel::Error);
  std::string content = bench_game::ContentDir();
  if (Skip(state, content)) return;
  const SceneLevelInfo* level = nullptr;
  std::string id;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<RealGame>(content, 0);
    state.ResumeTiming();
    game->Build();
    state.PauseTiming();
    benchmark::DoNotOptimize(LevelManager::Instance->GetSceneItems().size());
    level = game->level;
    Label(state, level);
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BusiestLevelBuildCold)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_BusiestLevelBuildWarm(benchmark::State& state) {
  Log::SetEchoLevel(LogLevel::Error);
  std::string content = bench_game::ContentDir();
  if (Skip(state, content)) return;
  RealGame game(content, 0);
  game.Build();
  for (auto _ : state) {
    game.Build();
    benchmark::DoNotOptimize(LevelManager::Instance->GetSceneItems().size());
  }
  Label(state, game.level);
}
BENCHMARK(BM_BusiestLevelBuildWarm)->Unit(benchmark::kMillisecond);

void BM_BusiestLevelPlayFrame(benchmark::State& state) {
  Log::SetEchoLevel(LogLevel::Error);
  std::string content = bench_game::ContentDir();
  if (Skip(state, content)) return;
  RealGame game(content, 0);
  game.Build();
  game.PlayUntilDialogueCloses();
  game.input.PressAt({960, 540});
  game.Step();
  float x = 960;
  int dir = 1;
  for (auto _ : state) {
    x += 3.0f * static_cast<float>(dir);
    if (x > 1200 || x < 700) dir = -dir;
    game.input.MoveTo({x, 540});
    game.Step();
  }
  Label(state, game.level);
}
BENCHMARK(BM_BusiestLevelPlayFrame)->Unit(benchmark::kMicrosecond);

void BM_BusiestLevelAutoplayFrame(benchmark::State& state) {
  Log::SetEchoLevel(LogLevel::Error);
  std::string content = bench_game::ContentDir();
  if (Skip(state, content)) return;
  RealGame game(content, -1);
  Autoplay* autoplay = GameObject::FindObjectOfType<Autoplay>();
  auto complete = [] {
    LevelManager* lm = LevelManager::Instance.get();
    ObjectiveBar* bar = lm ? lm->objectives.get() : nullptr;
    return bar && bar->isComplete;
  };
  using Clock = std::chrono::steady_clock;
  // The autoplayer presses on an object in one frame (after its own search for an uncovered
  // spot) and releases in the next: that next frame is the one in which the game finds it.
  double slowest = 0, findTotal = 0, findSlowest = 0;
  int plays = 0, finds = 0;
  bool releasing = false;
  game.Build();
  double playStart = game.engine->time();
  for (auto _ : state) {
    if (complete() || game.engine->time() - playStart > 120) {
      state.PauseTiming();
      ++plays;
      game.Build();
      playStart = game.engine->time();
      releasing = false;
      state.ResumeTiming();
    }
    int before = autoplay ? autoplay->finds() : 0;
    auto t0 = Clock::now();
    game.Step();
    double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    slowest = std::max(slowest, us);
    if (releasing) {
      ++finds;
      findTotal += us;
      findSlowest = std::max(findSlowest, us);
    }
    releasing = autoplay && autoplay->finds() != before;
  }
  Label(state, game.level);
  state.counters["slowest_us"] = slowest;
  state.counters["find_us"] = finds ? findTotal / finds : 0;
  state.counters["find_slowest_us"] = findSlowest;
  state.counters["plays"] = plays;
}
BENCHMARK(BM_BusiestLevelAutoplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
