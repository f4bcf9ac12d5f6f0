#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SpriteOutline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A picture whose alpha is given per pixel (x, row from the top).
Bitmap Picture(int w, int h, const std::function<uint8_t(int, int)>& alpha) {
  Bitmap img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Pixel(x, y)[3] = alpha(x, y);
  return img;
}

// A ring centred in a 64 x 64 picture: outer radius 30, inner radius 12 pixels.
Bitmap Ring() {
  return Picture(64, 64, [](int x, int y) -> uint8_t {
    float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
    float r = std::sqrt(dx * dx + dy * dy);
    return r <= 30 && r >= 12 ? 255 : 0;
  });
}

bool Inside(const std::vector<Vector2>& poly, Vector2 p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

}  // namespace

TEST(SpriteOutline, ARingGivesAnOuterPathAndAHoleInsideIt) {
  TestWorld w;
  SpritePtr ring = Sprites::FromBitmap(Ring(), "ring", {32, {0.5f, 0.5f}});  // 2 x 2 units
  auto outline = Outlines::ForSprite(ring);
  ASSERT_EQ(outline->paths.size(), 2u);
  EXPECT_EQ(outline->isHole, (std::vector<bool>{false, true}));
  const auto& outer = outline->paths[0];
  const auto& hole = outline->paths[1];
  // Outer counter-clockwise, hole clockwise, areas close to the circles' (in units: /32²).
  EXPECT_NEAR(Outlines::SignedArea(outer), 3.14159f * 30 * 30 / 1024, 0.1f);
  EXPECT_NEAR(Outlines::SignedArea(hole), -3.14159f * 12 * 12 / 1024, 0.05f);
  for (const auto& path : outline->paths) {
    EXPECT_GE(path.size(), 8u);
    EXPECT_LE(path.size(), 48u);
  }
  for (Vector2 p : hole) EXPECT_TRUE(Inside(outer, p)) << p;
  // Centred on the pivot, within the sprite.
  for (Vector2 p : outer) {
    EXPECT_LE(std::fabs(p.x), 1.0f);
    EXPECT_LE(std::fabs(p.y), 1.0f);
  }

  // As a collider: the ring is solid, its hole and the outside are not.
  GameObject* go = GameObject::Create("ring");
  go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.sprite = ring; });
  auto* poly = go->AddComponent<PolygonCollider2D>();
  EXPECT_EQ(poly->pathCount(), 2);
  EXPECT_TRUE(poly->OverlapPoint({0.65f, 0}));
  EXPECT_TRUE(poly->OverlapPoint({0, -0.65f}));
  EXPECT_FALSE(poly->OverlapPoint({0, 0}));
  EXPECT_FALSE(poly->OverlapPoint({0.7f, 0.7f}));
}

TEST(SpriteOutline, SeparateShapesDiagonalPixelsThresholdAndSimpleSquares) {
  // Row 0 at the top. A 6 x 4 block at the left, a 3 x 3 block at the right, two pixels touching
  // only at a corner, and a faint area below the threshold.
  Bitmap img = Picture(20, 12, [](int x, int y) -> uint8_t {
    if (x < 6 && y < 4) return 255;
    if (x >= 10 && x < 13 && y >= 5 && y < 8) return 200;
    if ((x == 16 && y == 1) || (x == 17 && y == 2)) return 255;
    if (y >= 10) return 20;  // alpha 20 of 255: under the default threshold of 0.1
    return 0;
  });
  OutlineSettings s;
  s.minArea = 1;
  SpriteOutline o = Outlines::TracePixels(img, Rect(0, 0, 20, 12), s);
  ASSERT_EQ(o.paths.size(), 4u);
  // Largest first; every one an outline, counter-clockwise, in y-up pixels of the region.
  EXPECT_EQ(o.isHole, (std::vector<bool>{false, false, false, false}));
  EXPECT_FLOAT_EQ(Outlines::SignedArea(o.paths[0]), 24);
  EXPECT_FLOAT_EQ(Outlines::SignedArea(o.paths[1]), 9);
  EXPECT_FLOAT_EQ(Outlines::SignedArea(o.paths[2]), 1);
  EXPECT_FLOAT_EQ(Outlines::SignedArea(o.paths[3]), 1);
  EXPECT_EQ(o.paths[0].size(), 4u);
  for (Vector2 p : o.paths[0]) {
    EXPECT_TRUE(p.x == 0 || p.x == 6) << p;
    EXPECT_TRUE(p.y == 8 || p.y == 12) << p;
  }
  // A lower threshold takes the faint strip too; the default minimum area drops single pixels.
  s.alphaThreshold = 0.05f;
  EXPECT_EQ(Outlines::TracePixels(img, Rect(0, 0, 20, 12), s).paths.size(), 5u);
  EXPECT_EQ(Outlines::TracePixels(img, Rect(0, 0, 20, 12)).paths.size(), 2u);
  // A region of the picture is traced on its own.
  SpriteOutline part = Outlines::TracePixels(img, Rect(8, 4, 8, 6), s);
  ASSERT_EQ(part.paths.size(), 1u);
  EXPECT_FLOAT_EQ(Outlines::SignedArea(part.paths[0]), 9);
}

TEST(SpriteOutline, TracedOncePerSpriteAndFollowedByTheCollider) {
  TestWorld w;
  // An L shape: the bottom row and the left column of a 40 x 40 picture, 10 pixels thick.
  SpritePtr ell = Sprites::FromBitmap(
      Picture(40, 40, [](int x, int y) -> uint8_t { return x < 10 || y >= 30 ? 255 : 0; }), "ell",
      {10, {0, 0}});  // 4 x 4 units from the bottom-left corner
  int before = Outlines::tracedCount();
  GameObject* a = GameObject::Create("a");
  auto* ra = a->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.sprite = ell; });
  auto* pa = a->AddComponent<PolygonCollider2D>();
  GameObject* b = GameObject::Create("b");
  b->transform()->SetPosition({10, 0, 0});
  b->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.sprite = ell; });
  auto* pb = b->AddComponent<PolygonCollider2D>();
  ASSERT_EQ(pa->pathCount(), 1);
  EXPECT_EQ(pa->GetPath(0).size(), 6u);
  EXPECT_EQ(pb->GetPath(0), pa->GetPath(0));
  EXPECT_EQ(Outlines::tracedCount(), before + 1);

  EXPECT_TRUE(pa->OverlapPoint({3.5f, 0.5f}));   // foot of the L
  EXPECT_FALSE(pa->OverlapPoint({3.5f, 3.5f}));  // the empty corner
  // Mirroring the renderer mirrors the outline (about the pivot), keeping it counter-clockwise.
  ra->flipX = true;
  EXPECT_TRUE(pa->OverlapPoint({-3.5f, 0.5f}));
  EXPECT_FALSE(pa->OverlapPoint({3.5f, 0.5f}));
  EXPECT_GT(Outlines::SignedArea(pa->GetPath(0)), 0);
  EXPECT_EQ(Outlines::tracedCount(), before + 1);
  // Another sprite: traced anew; an explicit path then stops the following.
  ra->sprite = Sprites::FromBitmap(Picture(10, 10, [](int, int) -> uint8_t { return 255; }), "square", {10, {0, 0}});
  EXPECT_EQ(pa->GetPath(0).size(), 4u);
  EXPECT_EQ(Outlines::tracedCount(), before + 2);
  EXPECT_TRUE(Physics2D::OverlapPoint({-0.5f, 0.5f}) == pa);
  pa->SetPath(0, {{0, 0}, {1, 0}, {0, 1}});
  EXPECT_FALSE(pa->followsSprite());
  ra->sprite = ell;
  EXPECT_EQ(pa->GetPath(0).size(), 3u);
}
