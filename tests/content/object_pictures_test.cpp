// An object's picture is kept only as its texture once the level is loaded: its outline, which
// taps are tested against, is traced as it loads, and its decoded pixels go. The scenery's
// outlines are traced as the level loads too.
#include <gtest/gtest.h>

#include <filesystem>

#include "Scripts/Content/GameContent.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Managers/LevelBuilder.h"
#include "engine/core/Scene.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SpriteOutline.h"
#include "engine/render/Sprites.h"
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

/// A fresh content folder under the scratch folder `name` whose one object, "Half", is a 40x20
/// picture of that kind.
fs::path HalfContent(const std::string& name) {
  fs::path dir = testing_support::ScratchDir(name);
  fs::remove_all(dir);
  WriteText(dir / "content.json", R"({"characters": [], "tutorialLevel": "Torvex_Meadow_Classic"})");
  WriteText(dir / "items.json", R"({"templates": [{"name": "Half", "sprite": "sprites/Half.png"}]})");
  WriteHalfPng(dir / "sprites/Half.png", 40, 20);
  return dir;
}

/// Expects the outline's paths to span x from `minX` to `maxX`.
void ExpectXSpan(const std::vector<std::vector<engine::Vector2>>& paths, float minX, float maxX) {
  ASSERT_FALSE(paths.empty());
  float lo = 1e9f, hi = -1e9f;
  for (const auto& path : paths)
    for (engine::Vector2 p : path) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
  EXPECT_NEAR(lo, minX, 0.02f);
  EXPECT_NEAR(hi, maxX, 0.02f);
}

}  // namespace

TEST(ObjectPictures, AnObjectKeepsItsTracedOutlineAndLetsGoOfItsPixels) {
  testing_support::OffscreenWorld w(64, 36);
  fs::path dir = HalfContent("object_pictures");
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
    ExpectXSpan(engine::Outlines::ForSprite(sprite)->paths, 0.0f, 0.2f);
    content.Clear();
  }
}

// A level's other pictures are only drawn, or (the scenery) answer taps by their outline: each
// keeps its texture and lets go of its decoded pixels, the scenery once its outline is traced.
TEST(ObjectPictures, SceneryForegroundAndTheStageCardKeepOnlyTheirTextures) {
  testing_support::OffscreenWorld w(64, 36);
  fs::path dir = HalfContent("level_pictures");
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
    ExpectXSpan(
        engine::Outlines::ForSprite(level->scenery[0].sprite, engine::PolygonCollider2D().outlineSettings)->paths, 0.0f,
        0.3f);
    content.Clear();
  }
}

TEST(ObjectPictures, TheSceneryIsTracedWhileTheLevelLoadsNotAsItIsBuilt) {
  testing_support::OffscreenWorld w(64, 36);
  fs::path dir = HalfContent("scenery_outlines");
  WriteHalfPng(dir / "scenery/Tree.png", 60, 80);
  WriteHalfPng(dir / "scenery/Bush.png", 50, 30);
  content_test::WriteOneObjectLevel(dir, "Torvex_Meadow_Classic", "Half",
                                    R"("scenery": [{"sprite": "scenery/Tree.png", "position": [-2, 0, 0]},
                     {"sprite": "scenery/Bush.png", "position": [2, 0, 0], "flipX": true}],)");
  GameContent content;
  content.Load(dir.string());
  SceneLevelInfo* level = content.FindLevel("Torvex_Meadow_Classic");
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->scenery.size(), 2u);
  engine::SceneManager::Register("Scenery", {[&](engine::SceneLoadContext& ctx) { content.Preload(level, ctx); }, {}});
  auto op = engine::SceneManager::LoadSceneAsync("Scenery");
  for (int frame = 0; frame < 600 && !op->isDone(); ++frame) w.Step();
  ASSERT_TRUE(op->isDone());

  // Building the level finds every piece's outline already traced, with the settings its collider
  // traces with: the frame that first shows the level traces nothing.
  engine::GameObject* holder = engine::GameObject::Create("LevelManager");
  engine::GameObject* items = engine::GameObject::Create("Items", holder->transform());
  engine::GameObject* scenery = engine::GameObject::Create("Scenery", holder->transform());
  LevelBuilder builder(items->transform());
  builder.sceneryContainer = scenery->transform();
  const int traced = engine::Outlines::tracedCount();
  ASSERT_TRUE(builder.LoadLevel(level, nullptr, nullptr, nullptr, nullptr, {}));
  EXPECT_EQ(engine::Outlines::tracedCount(), traced);
  ASSERT_EQ(scenery->transform()->childCount(), 2);
  // The shared trace is the picture's: the bush's collider, mirrored, covers its opaque half on the left.
  auto* bush = scenery->transform()->GetChild(1)->gameObject()->GetComponent<engine::PolygonCollider2D>();
  ASSERT_NE(bush, nullptr);
  ASSERT_GT(bush->pathCount(), 0);
  float minX = 1e9f, maxX = -1e9f;
  for (int i = 0; i < bush->pathCount(); ++i)
    for (engine::Vector2 p : bush->GetPath(i)) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
  EXPECT_NEAR(minX, -0.25f, 0.02f);
  EXPECT_NEAR(maxX, 0.0f, 0.02f);
  content.Clear();
}

TEST(ObjectPictures, TracingTheSceneryGoesOnAPieceAtLeastAtEachAsk) {
  testing_support::OffscreenWorld w(64, 36);
  GameContent content;
  SceneLevelInfo level;
  engine::Bitmap b;
  b.width = b.height = 8;
  b.rgba.assign(8 * 8 * 4, 255);
  level.scenery.resize(3);
  level.scenery[0].sprite = engine::Sprites::FromBitmap(b, "a");
  level.scenery[2].sprite = engine::Sprites::FromBitmap(b, "c");  // the middle piece's picture failed to load
  // With no time at all, each ask still traces one piece, so a load cannot stall on them.
  size_t next = 0;
  std::vector<size_t> reached;
  for (int ask = 0; ask < 5 && !ContentPictures::TraceScenery(content, level, next, -1); ++ask) reached.push_back(next);
  reached.push_back(next);
  EXPECT_EQ(reached, (std::vector<size_t>{1, 2, 3}));
  EXPECT_TRUE(ContentPictures::TraceScenery(content, level, next, -1)) << "nothing is left to trace";
  // Traced, each piece's picture is let go of; its texture stays.
  EXPECT_EQ(level.scenery[0].sprite->pixels, nullptr);
  EXPECT_NE(level.scenery[0].sprite->texture, 0u);
}
