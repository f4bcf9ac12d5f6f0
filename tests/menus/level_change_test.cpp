// A change from one level straight to another (the completion panel's Next) holds one background
// at a time: the level on screen lets go of its picture as the loading screen covers it, and only
// then is the next one decoded, on a worker, while the loading screen plays. The background
// shown keeps its texture and no copy of its pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scripts/Content/GameContent.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "tests/menus/MenuWorld.h"

using namespace engine;
using menus_test::GameWorld;

namespace {

bool Showing(SceneLevelInfo* level) {
  Scene* s = SceneManager::GetActiveScene();
  LevelManager* lm = LevelManager::Instance.get();
  return s && s->name() == "Gameplay" && lm && lm->background && level->bgSprite &&
         lm->background->sprite == level->bgSprite && !SceneManager::IsLoading();
}

}  // namespace

TEST(LevelChange, TheNextBackgroundIsDecodedOnlyOnceTheOneBeforeIsGone) {
  if (menus_test::BuiltContentDir().empty()) GTEST_SKIP() << "no built content (build the content target)";
  GameWorld g("level_change", [] {
    PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
    PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
  });
  ASSERT_TRUE(g.RunUntil(
      [] {
        auto* m = GameObject::FindObjectOfType<MenuManager>();
        return m && m->started();
      },
      15));
  // Two stages' main levels: each stage has a background of its own.
  std::vector<SceneLevelInfo*> stages;
  for (CharacterInfo* c : GameContent::Instance().characters())
    for (auto& stage : c->levelGroup)
      if (!stage.levels.empty()) stages.push_back(stage.levels.front());
  ASSERT_GE(stages.size(), 2u);
  SceneLevelInfo* first = stages[0];
  SceneLevelInfo* next = stages[1];

  GameManager::Instance->PlayLevel(first);
  ASSERT_TRUE(g.RunUntil([&] { return Showing(first); }, 20)) << first->id;
  std::weak_ptr<const Sprite> before = first->bgSprite;
  ASSERT_FALSE(before.expired());
  EXPECT_EQ(first->bgSprite->pixels, nullptr) << "a background is only drawn";

  GameManager::Instance->PlayLevel(next);
  bool both = false;
  int frames = 0;
  while (!Showing(next) && frames < 1200) {
    g.Step();
    ++frames;
    if (!before.expired() && (next->bgSprite || Sprites::decodedAheadCount() > 0)) both = true;
  }
  ASSERT_TRUE(Showing(next)) << next->id << " after " << frames << " frames";
  EXPECT_FALSE(both) << "the two backgrounds were held at once";
  EXPECT_TRUE(before.expired());
  EXPECT_EQ(next->bgSprite->pixels, nullptr);
  EXPECT_NE(next->bgSprite->texture, 0u);
  EXPECT_EQ(Sprites::decodedAheadCount(), 0u);
}
