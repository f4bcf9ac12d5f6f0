// The menus' vehicles and stage cards are let go while a level is played (the dialogues' portraits
// and the level's own card stay) and come back, decoded ahead, as the menus load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Scripts/Content/GameContent.h"
#include "backends/sdl/SdlPlatform.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
#include "tests/support/OffscreenWorld.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

void WritePng(const fs::path& p, int w, int h) {
  engine::Bitmap b;
  b.width = w;
  b.height = h;
  b.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
  fs::create_directories(p.parent_path());
  ASSERT_TRUE(engine::sdl::SavePngFile(b, p.string(), nullptr));
}

std::string Level(const std::string& id) {
  return R"({"id": ")" + id +
         R"(", "levelName": "Stage_Meadow", "bgSprite": "backgrounds/Meadow.png", "bgSize": [640, 360], "levelThumbnail": "thumbnails/)" +
         id + R"(.png", "objectives": ["Apple"], "levels": [{"objectTemplate": "Apple", "position": [1, 1, 0]}]})";
}

}  // namespace

TEST(MenuPictures, LetGoOfInALevelAndBackWithTheMenus) {
  testing_support::OffscreenWorld w(64, 36);
  fs::path dir = testing_support::ScratchDir("menu_pictures");
  fs::remove_all(dir);
  WriteText(dir / "content.json",
            R"({"characters": [{"CharacterName": "Torvex", "image": "sprites/Face.png", "carImage": "sprites/Car.png",
                "color": [1, 0, 0, 1], "levelGroup": [{"levels": ["Torvex_Meadow_Classic", "Torvex_Meadow_Words"]}]}],
                "tutorialLevel": "Torvex_Meadow_Classic"})");
  WriteText(dir / "items.json", R"({"templates": [{"name": "Apple", "sprite": "sprites/Apple.png"}]})");
  for (const char* file : {"sprites/Face.png", "sprites/Car.png", "sprites/Apple.png", "backgrounds/Meadow.png",
                           "thumbnails/Torvex_Meadow_Classic.png", "thumbnails/Torvex_Meadow_Words.png"})
    WritePng(dir / file, 16, 16);
  for (const char* id : {"Torvex_Meadow_Classic", "Torvex_Meadow_Words"})
    WriteText(dir / "levels" / (std::string(id) + ".json"), Level(id));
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
  content.ReleaseMenuPictures(played);
  content.ReleasePicturesExcept(played);
  EXPECT_NE(torvex->image, nullptr) << "the dialogues show the portrait";
  EXPECT_NE(played->levelThumbnail, nullptr);
  EXPECT_EQ(torvex->carImage, nullptr);
  EXPECT_EQ(other->levelThumbnail, nullptr);
  EXPECT_LT(engine::Sprites::cachedCount(), menus + 1) << "the vehicle and the other card are freed";

  // The menus load.
  engine::SceneManager::Register("Menus", {[&](engine::SceneLoadContext& ctx) { content.PreloadMenus(ctx); }, {}});
  auto op = engine::SceneManager::LoadSceneAsync("Menus");
  for (int frame = 0; frame < 600 && !op->isDone(); ++frame) w.Step();
  ASSERT_TRUE(op->isDone());
  EXPECT_NE(torvex->carImage, nullptr);
  EXPECT_NE(other->levelThumbnail, nullptr);
  EXPECT_EQ(engine::Sprites::decodedAheadCount(), 0u);
  content.Clear();
}
