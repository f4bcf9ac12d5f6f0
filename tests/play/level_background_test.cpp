// The level builder places the level's background itself, whatever the scene had set up before.
#include <gtest/gtest.h>

#include "Scripts/Managers/LevelBuilder.h"
#include "tests/play/PlayFixture.h"

using namespace play_test;

TEST(LevelBackground, TheBuilderSetsThePictureThePlaceKeepingItsDepthAndAFlatScale) {
  testing_support::TestWorld world;
  Content content;
  SceneLevelInfo* level = content.Level("Torvex_Meadow_Classic", {}, {});
  level->bgPosition = {1.5f, -0.5f};
  level->bgScale = {1.2f, 0.8f};
  // A scene whose background shows another picture, elsewhere, at another scale.
  GameObject* bgGo = GameObject::Create("Background");
  bgGo->transform()->SetPosition({9, 9, 20});
  bgGo->transform()->SetLocalScale({3, 3, 3});
  auto* background = bgGo->AddComponent<engine::SpriteRenderer>(
      [](engine::SpriteRenderer& sr) { sr.sprite = Solid(4, 4, Color(1, 0, 0, 1), 2, "Other"); });
  LevelBuilder builder(GameObject::Create("Items")->transform());
  ASSERT_TRUE(builder.LoadLevel(level, nullptr, nullptr, background, nullptr, {}));
  EXPECT_EQ(background->sprite, level->bgSprite);
  EXPECT_EQ(bgGo->transform()->position(), Vector3(1.5f, -0.5f, 20));
  EXPECT_EQ(bgGo->transform()->localScale(), Vector3(1.2f, 0.8f, 0));
}
