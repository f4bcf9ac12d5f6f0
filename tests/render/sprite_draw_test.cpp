/*
 * Checks what sprites become by the time they reach the renderer. The helpers build solid bitmaps,
 * a camera and sprite objects; a test then steps a TestWorld and reads what the null renderer
 * recorded for the latest frame. Upright sprites show up as rects, while turned ones and those
 * under a partial viewport show up as triangle calls, so a test must look in the right list. Other
 * tests need no frame: they ask for bounds, or load sprites through a decoder hook that replaces
 * real image files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Fills every pixel with one RGBA colour. The width is widened to size_t before multiplying, so
// the byte count is not computed in int.
Bitmap Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  Bitmap img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = r, img.rgba[i + 1] = g, img.rgba[i + 2] = b, img.rgba[i + 3] = a;
  }
  return img;
}

// A 100 x 100 pixel world for a 1920 x 1080 screen: size 5.4 makes one unit 100 pixels.
Camera* MakeCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  // At z -10 the camera looks towards larger z: sprites at z 0 are in view and one at z -20 is
  // behind it. The size is half the view height, so 1080 / (2 * 5.4) gives 100 pixels per unit.
  go->transform()->SetPosition({0, 0, -10});
  return go->AddComponent<Camera>([](Camera& c) { c.orthographicSize = 5.4f; });
}

SpriteRenderer* MakeSprite(const std::string& name, const SpritePtr& sprite, Vector3 pos, int order = 0,
                           Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetPosition(pos);
  return go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
    r.sprite = sprite;
    r.sortingOrder = order;
  });
}

// Texture ids in drawing order. This identifies sprites only if each has its own texture, and it
// reads rects alone, so a turned or clipped sprite would not appear in the list.
std::vector<TextureId> DrawnTextures(const TestWorld& w) {
  std::vector<TextureId> out;
  for (const auto& r : w.null.renderer.rects()) out.push_back(r.texture);
  return out;
}

}  // namespace

TEST(SpriteDraw, OrderIsSortingOrderThenFartherFirstThenHierarchy) {
  TestWorld w;
  MakeCamera();
  std::vector<SpritePtr> s;
  s.reserve(6);
  // Six separate bitmaps with the same pixels: each gets its own texture, which is what tells the
  // sprites apart below.
  for (int i = 0; i < 6; ++i) s.push_back(Sprites::FromBitmap(Solid(4, 4, 255, 0, 0), "s" + std::to_string(i)));
  GameObject* parent = GameObject::Create("Parent");
  // Created in this hierarchy order: a, parent{b, c}, d, e, f.
  auto* a = MakeSprite("a", s[0], {0, 0, 0}, 1);
  parent->transform()->SetAsFirstSibling();  // parent before a
  auto* b = MakeSprite("b", s[1], {0, 0, 0}, 1, parent->transform());
  auto* c = MakeSprite("c", s[2], {0, 0, 2}, 1, parent->transform());  // farther: before a and b
  auto* d = MakeSprite("d", s[3], {0, 0, -5}, -3);                     // lowest order: first
  auto* e = MakeSprite("e", s[4], {0, 0, 0}, 7);                       // highest order: last
  auto* f = MakeSprite("f", s[5], {0, 0, 0}, 1);                       // equal to a, later in hierarchy
  w.Step();
  // d comes first because its order -3 outranks depth, though it is nearest. Of the four with
  // order 1, c is 12 units from the camera and the rest are 10, so c leads; b, a and f tie and
  // follow the hierarchy, where the parent now precedes a. e has order 7 and ends the list.
  std::vector<TextureId> expected{d->sprite->texture, c->sprite->texture, b->sprite->texture,
                                  a->sprite->texture, f->sprite->texture, e->sprite->texture};
  EXPECT_EQ(DrawnTextures(w), expected);
  // Raising an order moves it at once in the next frame.
  b->sortingOrder = 200;
  w.Step();
  // With order 200, b passes e at 7; the other five keep their places.
  expected = {d->sprite->texture, c->sprite->texture, a->sprite->texture,
              f->sprite->texture, e->sprite->texture, b->sprite->texture};
  EXPECT_EQ(DrawnTextures(w), expected);
}

TEST(SpriteDraw, PlacementFlipsTintAndVisibility) {
  TestWorld w;
  MakeCamera();
  SpritePtr sprite = Sprites::FromBitmap(Solid(100, 50, 255, 255, 255), "box");  // 1 x 0.5 units
  auto* r = MakeSprite("box", sprite, {2, 1, 0});
  r->color = Color(1, 0.5f, 0, 0.25f);
  w.Step();
  ASSERT_EQ(w.null.renderer.rects().size(), 1u);
  auto d = w.null.renderer.rects()[0];
  // Centre pivot at world (2, 1) -> screen (960 + 200, 540 + 100).
  EXPECT_NEAR(d.dest.x, 1110, 0.01f);
  // The rect's corner is its centre less half its size: x is 1160 - 50 = 1110 and y is 640 - 25 =
  // 615. Screen y grows upwards here, as world y does.
  EXPECT_NEAR(d.dest.y, 615, 0.01f);
  EXPECT_NEAR(d.dest.width, 100, 0.01f);
  EXPECT_NEAR(d.dest.height, 50, 0.01f);
  EXPECT_EQ(d.source, Rect(0, 0, 100, 50));
  EXPECT_EQ(d.tint, r->color);
  EXPECT_FALSE(d.flipX || d.flipY);

  // The wanted flip on each axis is the renderer's flag exclusive-or a negative scale on that
  // axis.
  struct Case {
    bool flipX, flipY;
    Vector3 scale;
    bool wantX, wantY;
  } cases[] = {
      {true, false, {1, 1, 1}, true, false},   {false, true, {1, 1, 1}, false, true},
      {false, false, {-1, 1, 1}, true, false},  // a mirrored scale is a flip too
      {true, false, {-1, 1, 1}, false, false},  // and two mirrors cancel
      {false, false, {2, -1, 1}, false, true},
  };
  for (const Case& c : cases) {
    r->flipX = c.flipX;
    r->flipY = c.flipY;
    r->transform()->SetLocalScale(c.scale);
    w.Step();
    ASSERT_EQ(w.null.renderer.rects().size(), 1u);
    d = w.null.renderer.rects()[0];
    EXPECT_EQ(d.flipX, c.wantX) << c.flipX << c.flipY << c.scale;
    EXPECT_EQ(d.flipY, c.wantY) << c.flipX << c.flipY << c.scale;
    // A mirrored scale shows only in the flip flag; the width stays positive, 100 for scale -1 and
    // 200 for scale 2.
    EXPECT_NEAR(d.dest.width, 100 * std::fabs(c.scale.x), 0.01f);
  }
  // Back to a plain sprite, so that only the rotation can account for the change of drawing path
  // below.
  r->transform()->SetLocalScale({1, 1, 1});
  r->flipX = r->flipY = false;

  // Rotated sprites go through triangles with the same tint.
  r->transform()->SetEulerAngles({0, 0, 30});
  w.Step();
  EXPECT_TRUE(w.null.renderer.rects().empty());
  ASSERT_EQ(w.null.renderer.calls().size(), 1u);
  const DrawCall& call = w.null.renderer.calls()[0];
  EXPECT_EQ(call.texture, sprite->texture);
  // Two triangles of three vertices make up the turned rectangle.
  EXPECT_EQ(call.vertices.size(), 6u);
  EXPECT_EQ(call.vertices[0].color, r->color);
  r->transform()->SetEulerAngles({0, 0, 0});

  // Not drawn: transparent, disabled, inactive, off screen, behind the camera.
  auto countAfter = [&](auto change, auto undo) {
    // The count adds both lists, so a sprite drawn by either path would be caught. The undo draws
    // no frame itself; it only makes the sprite visible again for the next case.
    change();
    w.Step();
    size_t n = w.null.renderer.rects().size() + w.null.renderer.calls().size();
    undo();
    return n;
  };
  // The undo leaves alpha at 1 rather than the 0.25 set earlier, which is fine because nothing
  // after this compares the tint.
  EXPECT_EQ(countAfter([&] { r->color.a = 0; }, [&] { r->color.a = 1; }), 0u);
  EXPECT_EQ(countAfter([&] { r->SetEnabled(false); }, [&] { r->SetEnabled(true); }), 0u);
  EXPECT_EQ(countAfter([&] { r->gameObject()->SetActive(false); }, [&] { r->gameObject()->SetActive(true); }), 0u);
  EXPECT_EQ(countAfter(
                [&] {
                  // The view reaches 960 / 100 = 9.6 units to each side, so x 30 is well outside
                  // it.
                  r->transform()->SetPosition({30, 0, 0});
                },
                [&] {
                  r->transform()->SetPosition({2, 1, 0});
                }),
            0u);
  EXPECT_EQ(countAfter(
                [&] {
                  r->transform()->SetPosition({2, 1, -20});
                },
                [&] {
                  r->transform()->SetPosition({2, 1, 0});
                }),
            0u);
  // The sprite must come back once all changes are undone; otherwise the zeros above could come
  // from a sprite that one of the cases had left hidden.
  w.Step();
  EXPECT_EQ(w.null.renderer.rects().size(), 1u);
  EXPECT_EQ(RenderSystem::lastFrame().drawn, 1);
}

// Needs no camera and no frame: bounds are worked out from the sprite, flip and transform as they
// are at the time of the call.
TEST(SpriteDraw, BoundsFollowPivotScaleAndFlip) {
  TestWorld w;
  // 200 x 100 pixels at 100 per unit, pivot at the bottom-left corner.
  SpritePtr sprite = Sprites::FromBitmap(Solid(200, 100, 0, 0, 0), "wide", {100, {0, 0}});
  auto* r = MakeSprite("wide", sprite, {1, 2, 3});
  Bounds b = r->bounds();
  // The sprite is 2 x 1 units and its pivot sits at (1, 2), so the centre is (1 + 1, 2 + 0.5). A
  // sprite is flat, hence no extent in z.
  EXPECT_EQ(b.center, Vector3(2, 2.5f, 3));
  EXPECT_EQ(b.extents, Vector3(1, 0.5f, 0));
  EXPECT_EQ(b.min(), Vector3(1, 2, 3));
  EXPECT_EQ(b.max(), Vector3(3, 3, 3));
  r->transform()->SetLocalScale({2, 3, 1});
  // Scaled to 4 x 3 units, it grows away from the pivot: (1 + 4, 2 + 3).
  EXPECT_EQ(r->bounds().max(), Vector3(5, 5, 3));
  r->flipX = true;  // mirrors about the pivot, to the left of the object
  // The 4 units now lie left of the pivot, 1 - 4 = -3, while the y range is unchanged.
  EXPECT_EQ(r->bounds().min(), Vector3(-3, 2, 3));
  EXPECT_EQ(r->bounds().max(), Vector3(1, 5, 3));
  // Without a sprite the bounds shrink to a point at the object's position.
  r->sprite = nullptr;
  EXPECT_EQ(r->bounds().center, Vector3(1, 2, 3));
  EXPECT_EQ(r->bounds().extents, Vector3(0, 0, 0));
}

TEST(Sprites, LoadsOncePerFileAndReportsBadFiles) {
  TestWorld w;
  int decodes = 0;
  // Replaces image decoding and counts the calls, which is how the test sees whether a load was
  // served from an earlier one. The error pointer may be null, so it is checked before writing.
  w.null.renderer.decoder = [&](const std::string& path, std::string* error) -> std::optional<Bitmap> {
    ++decodes;
    if (path.find("missing") != std::string::npos) {
      if (error) *error = "no such file";
      return std::nullopt;
    }
    return Solid(8, 4, 1, 2, 3);
  };
  SpritePtr a = Sprites::Load("pictures/tree.png");
  SpritePtr b = Sprites::Load("pictures/tree.png");
  ASSERT_TRUE(a);
  // The same path with the same settings gives the very same sprite object, not an equal copy.
  EXPECT_EQ(a, b);
  EXPECT_EQ(decodes, 1);
  EXPECT_EQ(a->name, "tree");
  EXPECT_EQ(a->rect, Rect(0, 0, 8, 4));
  EXPECT_NE(a->texture, 0u);
  ASSERT_TRUE(a->pixels);
  EXPECT_EQ(a->pixels->width, 8);
  // Other import settings make another sprite of the same picture.
  SpritePtr c = Sprites::Load("pictures/tree.png", {50, {0.5f, 0}});
  EXPECT_NE(a, c);
  // The first setting is pixels per unit, so 8 x 4 pixels at 50 make 0.16 x 0.08 units.
  EXPECT_EQ(c->size(), Vector2(8.0f / 50, 4.0f / 50));

  LogCapture log;
  EXPECT_EQ(Sprites::Load("pictures/missing.png"), nullptr);
  EXPECT_EQ(Sprites::Load("pictures/missing.png"), nullptr);
  // Two failed loads of the same path leave a single error in the log.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("pictures/missing.png: no such file", LogLevel::Error));

  Bitmap broken;
  broken.width = 3;  // no pixels behind the size
  EXPECT_EQ(Sprites::FromBitmap(broken, "broken"), nullptr);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST(Sprites, AFreedSpriteReleasesItsTexture) {
  TestWorld w;
  SpritePtr s = Sprites::FromBitmap(Solid(2, 2, 9, 9, 9), "temp");
  // Keep the id by value, because the sprite it comes from is released before the last check.
  TextureId id = s->texture;
  ASSERT_NE(w.null.renderer.texture(id), nullptr);
  // A region shares the texture of the sprite it is cut from, so the texture must last until both
  // are gone, whichever is released first.
  SpritePtr region = Sprites::FromRegion(s, Rect(0, 0, 1, 1), "corner");
  s.reset();
  EXPECT_NE(w.null.renderer.texture(id), nullptr);  // the region still uses it
  region.reset();
  EXPECT_EQ(w.null.renderer.texture(id), nullptr);
}

TEST(DrawLayers, InterfaceLayersDrawAfterTheWorldInOrder) {
  // Declared outside the block because the layer callbacks hold it by reference and must not
  // outlive it.
  std::vector<std::string> drawn;
  {
    TestWorld w;
    MakeCamera();
    MakeSprite("world", Sprites::FromBitmap(Solid(2, 2, 0, 0, 0), "w"), {0, 0, 0});
    // Each layer notes how many sprites the world layer had drawn so far in this frame.
    auto note = [&](const char* name) {
      return [&drawn, name](IRenderer&) { drawn.push_back(name + std::to_string(RenderSystem::lastFrame().drawn)); };
    };
    // Registered in the reverse of the expected sequence, so the result can only come from
    // DrawOrder. The returned id is what removes the layer later.
    int overlay = RenderSystem::AddDrawLayer(DrawOrder::Overlay, note("overlay"));
    RenderSystem::AddDrawLayer(DrawOrder::Interface, note("interface"));
    RenderSystem::AddDrawLayer(DrawOrder::Background, note("background"));
    w.Step();
    EXPECT_EQ(drawn, (std::vector<std::string>{"background0", "interface1", "overlay1"}));
    EXPECT_EQ(RenderSystem::lastFrame().drawn, 1);
    drawn.clear();
    RenderSystem::RemoveDrawLayer(overlay);
    w.Step();
    // The background layer runs before the world layer, so it still reads the previous frame's
    // count: 0 in the first frame, 1 in this one.
    EXPECT_EQ(drawn, (std::vector<std::string>{"background1", "interface1"}));
  }
  // Layers belong to their engine.
  drawn.clear();
  // A new engine after the first is gone: the callbacks registered there must not run in its
  // frames.
  TestWorld w2;
  RenderSystem::EnsureInstalled();
  w2.Step();
  EXPECT_TRUE(drawn.empty());
}

TEST(Sprites, RelativePathsAreFoundUnderTheContentFolder) {
  TestWorld w;
  std::string root = testing_support::ScratchDir("sprites-content");
  std::filesystem::create_directories(root + "/pictures");
  // The content does not matter, since the decoder hook below answers without reading the file.
  std::ofstream(root + "/pictures/leaf.png") << "stand-in";
  std::string decoded;
  w.null.renderer.decoder = [&](const std::string& path, std::string*) -> std::optional<Bitmap> {
    decoded = path;
    return Solid(2, 2, 0, 0, 0);
  };
  // The content path is a static setting, so it is put back for tests that run later in the same
  // process. The load is checked with EXPECT, which carries on after a failure; an ASSERT would
  // return before the restore.
  std::string before = Application::contentPath();
  Application::SetContentPath(root);
  EXPECT_TRUE(Sprites::Load("pictures/leaf.png"));
  Application::SetContentPath(before);
  EXPECT_EQ(decoded, root + "/pictures/leaf.png");
}

TEST(SpriteDraw, ACameraOnPartOfTheScreenClipsToItsViewport) {
  TestWorld w;
  Camera* cam = MakeCamera();
  cam->rect = Rect(0, 0, 0.5f, 1);  // left half: 960 x 1080 pixels, still 100 pixels per unit
  SpritePtr sprite = Sprites::FromBitmap(Solid(100, 100, 255, 255, 255), "box");
  MakeSprite("box", sprite, {0, 0, 0});
  // This box spans x 5.5 to 6.5, while the half-width view ends 480 / 100 = 4.8 units from its
  // centre.
  MakeSprite("outside", sprite, {6, 0, 0});  // beyond the half view's right edge (4.44 units)
  w.Step();
  EXPECT_TRUE(w.null.renderer.rects().empty());
  ASSERT_EQ(w.null.renderer.calls().size(), 1u);
  const DrawCall& call = w.null.renderer.calls()[0];
  // Must be an ASSERT, because the next check dereferences the optional.
  ASSERT_TRUE(call.clip.has_value());
  EXPECT_EQ(*call.clip, Rect(0, 0, 960, 1080));
  // Centred in the left half.
  EXPECT_NEAR(call.vertices[0].position.x, 480 - 50, 0.01f);
  // Vertex 0 is the corner with the smallest x and y: half of the 100 pixel box back from the
  // viewport's centre at (480, 540).
  EXPECT_NEAR(call.vertices[0].position.y, 540 - 50, 0.01f);
}
