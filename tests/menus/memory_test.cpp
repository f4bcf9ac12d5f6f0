// Memory over many level loads: playing one stage after another, and the same ones again, must
// cost what one level costs. The game object count, the picture cache and the heap in use after a
// level's second load match its first (within a little allocator slack).
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "Scripts/Content/GameContent.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
#include "tests/menus/MenuWorld.h"

using namespace engine;
using menus_test::GameWorld;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapFigures = false;  // the sanitizer's allocator keeps freed blocks in quarantine
#else
constexpr bool kHeapFigures = true;
#endif

std::string SceneName() {
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->name() : "";
}

double HeapMb() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

struct Reading {
  size_t objects = 0;
  size_t pictures = 0;
  double heapMb = 0;
};

TEST(Memory, LevelLoadsAfterTheFirstRoundCostNothingMore) {
  if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
  GameWorld g("memory_levels", [] {
    PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
    PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
  });
  ASSERT_TRUE(g.RunUntil(
      [] {
        auto* m = GameObject::FindObjectOfType<MenuManager>();
        return m && m->started();
      },
      15));

  // One level of each of several stages (each stage has its own background), each mode once.
  std::vector<SceneLevelInfo*> levels;
  for (CharacterInfo* c : GameContent::Instance().characters())
    for (auto& stage : c->levelGroup)
      if (!stage.levels.empty() && levels.size() < 5)
        levels.push_back(stage.levels[levels.size() % stage.levels.size()]);
  ASSERT_GE(levels.size(), 3u);

  auto load = [&](SceneLevelInfo* level) {
    GameManager::Instance->PlayLevel(level);
    EXPECT_TRUE(g.RunUntil(
        [level] {
          return SceneName() == "Gameplay" && LevelManager::Instance.get() &&
                 GameManager::Instance->currentLevel == level;
        },
        20))
        << level->id;
    g.Run(1.5f);  // the start dialogue is up, its voice and the music play
    Reading r{Registry::LiveCount(), Sprites::cachedCount(), HeapMb()};
    // Through the menus and back, as a child does between levels.
    GameManager::Instance->GoToMainMenu();
    EXPECT_TRUE(g.RunUntil([] { return SceneName() == "MainScreen"; }, 20));
    g.Run(0.5f);
    return r;
  };

  std::vector<Reading> first, second;
  for (SceneLevelInfo* l : levels) first.push_back(load(l));
  for (SceneLevelInfo* l : levels) second.push_back(load(l));

  double firstPeak = 0;
  for (const Reading& r : first) firstPeak = std::max(firstPeak, r.heapMb);
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]->id);
    EXPECT_EQ(second[i].objects, first[i].objects);
    EXPECT_EQ(second[i].pictures, first[i].pictures);
    if (kHeapFigures) {
      // One level's pictures (a stage background is 3200×1800) are some 25 MB: growth by a level
      // would show; a few MB of allocator slack would not.
      EXPECT_LT(second[i].heapMb, first[i].heapMb + 6) << "heap " << first[i].heapMb << " -> " << second[i].heapMb;
      EXPECT_LT(second[i].heapMb, firstPeak + 6);
    }
  }
  // No level keeps another's pictures: the last load holds about one level's worth.
  if (kHeapFigures) {
    EXPECT_LT(second.back().heapMb, first.front().heapMb + 30);
  }
}

}  // namespace
