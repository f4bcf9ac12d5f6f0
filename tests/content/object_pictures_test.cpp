// An object's picture is kept only as its texture once the level is loaded: its outline, which
// taps are tested against, is traced as it loads, and its decoded pixels go.
#include <gtest/gtest.h>

#include <filesystem>

#include "Scripts/Content/GameContent.h"
#include "Scripts/Gameplay/Item.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SpriteOutline.h"
#include "tests/content/PictureContent.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using content_test::WriteText;

namespace {

/// A picture of w x h pixels whose left half is clear and right half opaque.
void WriteHalfPng(const fs::path& p, int w, int h) {
  engine::Bitmap b;
  b.width = w;
  b.height = h;
  b.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) b.Pixel(x, y)[3] = 0;
  content_test::WritePicture(p, b);
}

}  // namespace

TEST(ObjectPictures, AnObjectKeepsItsTracedOutlineAndLetsGoOfItsPixels) {
  testing_support::OffscreenWorld w(64, 36);
  fs::path dir = testing_support::ScratchDir("object_pictures");
  fs::remove_all(dir);
  WriteText(dir / "content.json", R"({"characters": [], "tutorialLevel": "Torvex_Meadow_Classic"})");
  WriteText(dir / "items.json", R"({"templates": [{"name": "Half", "sprite": "sprites/Half.png"}]})");
  WriteHalfPng(dir / "sprites/Half.png", 40, 20);
  content_test::WriteOneObjectLevel(dir, "Torvex_Meadow_Classic", "Half");
  for (bool scene : {false, true}) {
    SCOPED_TRACE(scene ? "decoded ahead as a scene loads" : "loaded at once");
    GameContent content;
    content.Load(dir.string());
    SceneLevelInfo* level = content.FindLevel("Torvex_Meadow_Classic");
    ASSERT_NE(level, nullptr);
    ASSERT_NO_FATAL_FAILURE(content_test::LoadLevelPictures(w, content, level, scene));
    engine::GameObject* t = content.Template("Half");
    ASSERT_NE(t, nullptr);
    engine::SpritePtr sprite = t->GetComponent<Item>()->sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pixels, nullptr) << "the decoded picture is gone";
    EXPECT_NE(sprite->texture, 0u);
    // The outline is that of the opaque half (x from 0 to 0.2 units of the 0.4 across), not the
    // picture's rectangle.
    auto outline = engine::Outlines::ForSprite(sprite);
    ASSERT_FALSE(outline->paths.empty());
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& path : outline->paths)
      for (engine::Vector2 p : path) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    EXPECT_NEAR(minX, 0.0f, 0.02f);
    EXPECT_NEAR(maxX, 0.2f, 0.02f);
    content.Clear();
  }
}

// A level's other pictures are only drawn, or (the scenery) answer taps by their outline: each
// keeps its texture and lets go of its decoded pixels, the scenery once its outline is traced.
TEST(ObjectPictures, SceneryForegroundAndTheStageCardKeepOnlyTheirTextures) {
  testing_support::OffscreenWorld w(64, 36);
  fs::path dir = testing_support::ScratchDir("level_pictures");
  fs::remove_all(dir);
  WriteText(dir / "content.json", R"({"characters": [], "tutorialLevel": "Torvex_Meadow_Classic"})");
  WriteText(dir / "items.json", R"({"templates": [{"name": "Half", "sprite": "sprites/Half.png"}]})");
  WriteHalfPng(dir / "sprites/Half.png", 40, 20);
  WriteHalfPng(dir / "scenery/Rock.png", 60, 30);
  WriteHalfPng(dir / "scenery/Bush.png", 30, 30);
  WriteHalfPng(dir / "thumbnails/Meadow.png", 32, 18);
  content_test::WriteOneObjectLevel(dir, "Torvex_Meadow_Classic", "Half",
                                    R"("levelThumbnail": "thumbnails/Meadow.png",
                                       "scenery": [{"sprite": "scenery/Rock.png", "position": [2, 0, 0]}],
                                       "foreground": [{"sprite": "scenery/Bush.png", "position": [-2, 0, 0]}],)");
  for (bool scene : {false, true}) {
    SCOPED_TRACE(scene ? "decoded ahead as a scene loads" : "loaded at once");
    GameContent content;
    content.Load(dir.string());
    SceneLevelInfo* level = content.FindLevel("Torvex_Meadow_Classic");
    ASSERT_NE(level, nullptr);
    ASSERT_NO_FATAL_FAILURE(content_test::LoadLevelPictures(w, content, level, scene));
    ASSERT_EQ(level->scenery.size(), 1u);
    ASSERT_EQ(level->foreground.size(), 1u);
    const struct {
      const char* what;
      engine::SpritePtr sprite;
      float width;
    } pieces[] = {{"scenery", level->scenery[0].sprite, 60},
                  {"foreground", level->foreground[0].sprite, 30},
                  {"stage card", level->levelThumbnail, 32}};
    for (const auto& piece : pieces) {
      SCOPED_TRACE(piece.what);
      ASSERT_NE(piece.sprite, nullptr);
      EXPECT_EQ(piece.sprite->pixels, nullptr) << "the decoded picture is gone";
      EXPECT_NE(piece.sprite->texture, 0u);
      EXPECT_FLOAT_EQ(piece.sprite->rect.width, piece.width);
    }
    // The scenery's outline is its opaque half (0.3 of the 0.6 units across), as its collider traces it.
    auto outline = engine::Outlines::ForSprite(level->scenery[0].sprite, engine::PolygonCollider2D().outlineSettings);
    ASSERT_FALSE(outline->paths.empty());
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& path : outline->paths)
      for (engine::Vector2 p : path) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    EXPECT_NEAR(minX, 0.0f, 0.02f);
    EXPECT_NEAR(maxX, 0.3f, 0.02f);
    content.Clear();
  }
}
