// The menus' vehicles and stage cards are let go while a level is played (the dialogues' portraits
// and the level's own card stay) and come back, decoded ahead, as the menus load.
#include <gtest/gtest.h>

#include <filesystem>

#include "Scripts/Content/GameContent.h"
#include "engine/render/Sprites.h"
#include "tests/content/PictureContent.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using content_test::WritePng;
using content_test::WriteText;

// One character with a vehicle and two stages is enough here: the first stage is played, and the
// second stands for a card that only the menus show.
TEST(MenuPictures, LetGoOfInALevelAndBackWithTheMenus) {
  testing_support::OffscreenWorld w(64, 36);
  fs::path dir = testing_support::ScratchDir("menu_pictures");
  // The folder is emptied first, so files left by an earlier run cannot take part.
  fs::remove_all(dir);
  WriteText(dir / "content.json",
            R"({"characters": [{"CharacterName": "Torvex", "image": "sprites/Face.png", "carImage": "sprites/Car.png",
                "color": [1, 0, 0, 1], "levelGroup": [{"levels": ["Torvex_Meadow_Classic", "Torvex_Meadow_Words"]}]}],
                "tutorialLevel": "Torvex_Meadow_Classic"})");
  WriteText(dir / "items.json", R"({"templates": [{"name": "Apple", "sprite": "sprites/Apple.png"}]})");
  // Each picture the JSON names is really written, so a null sprite further down means it was let
  // go of, not that its file was missing.
  for (const char* file : {"sprites/Face.png", "sprites/Car.png", "sprites/Apple.png", "backgrounds/Meadow.png",
                           "thumbnails/Torvex_Meadow_Classic.png", "thumbnails/Torvex_Meadow_Words.png"})
    WritePng(dir / file, 16, 16);
  for (const char* id : {"Torvex_Meadow_Classic", "Torvex_Meadow_Words"})
    content_test::WriteOneObjectLevel(
        dir, id, "Apple",
        R"("bgSprite": "backgrounds/Meadow.png", "levelThumbnail": "thumbnails/)" + std::string(id) + R"(.png",)");
  GameContent content;
  ASSERT_TRUE(content.Load(dir.string()));
  ASSERT_EQ(content.characters().size(), 1u);
  CharacterInfo* torvex = content.characters()[0];
  SceneLevelInfo* played = content.FindLevel("Torvex_Meadow_Classic");
  SceneLevelInfo* other = content.FindLevel("Torvex_Meadow_Words");
  content.LoadMenuPictures();
  ASSERT_NE(torvex->carImage, nullptr);
  ASSERT_NE(other->levelThumbnail, nullptr);
  const size_t menus = engine::Sprites::cachedCount();

  // A level is shown.
  content.LoadPictures(played);
  // The played level is passed along so that its own card is spared; the other stage's card has no
  // such claim and goes.
  content.ReleaseMenuPictures(played);
  content.ReleasePicturesExcept(played);
  EXPECT_NE(torvex->image, nullptr) << "the dialogues show the portrait";
  EXPECT_NE(played->levelThumbnail, nullptr);
  EXPECT_EQ(torvex->carImage, nullptr);
  EXPECT_EQ(other->levelThumbnail, nullptr);
  // Below menus + 1 means at most menus: whatever the level added to the cache must be made up for
  // by as many pictures freed.
  EXPECT_LT(engine::Sprites::cachedCount(), menus + 1) << "the vehicle and the other card are freed";

  // The menus load.
  ASSERT_TRUE(content_test::LoadScene(w, "Menus", [&](engine::SceneLoadContext& ctx) { content.PreloadMenus(ctx); }));
  // These records were looked up before the release, so they must stay in place while their
  // sprites go and come back.
  EXPECT_NE(torvex->carImage, nullptr);
  EXPECT_NE(other->levelThumbnail, nullptr);
  EXPECT_EQ(engine::Sprites::decodedAheadCount(), 0u);
  content.Clear();
}
