// What canvases draw: scaling, order, group alpha, effects, image types, clipping, camera canvases.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/ui/UiFixture.h"

namespace ui_test {
namespace {

// Compares the four fields one by one with non-fatal checks, so one bad rectangle reports each
// field that is off. Rectangles are x, y, width, height in pixels with y growing upwards; the
// camera test passes a wider tolerance because its numbers go through world space and back.
void ExpectRectNear(const Rect& got, const Rect& want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.width, want.width, tol);
  EXPECT_NEAR(got.height, want.height, tol);
}

// Area covered by a triangle list.
float Area(const std::vector<Vertex>& v) {
  float sum = 0;
  // The bound `i + 2 < size` makes an empty list give 0 and skips an incomplete triangle at the
  // end, without the underflow that `size - 2` would cause on an unsigned size.
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    // Half the cross product of two edges. The absolute value makes winding irrelevant, but
    // overlapping triangles count twice, so a matching total also speaks against doubled geometry.
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return sum;
}

using CanvasDrawTest = UiTest;

// Needs no canvas or world: the scale is computed from a scaler on the stack and a screen size.
// For 2048 x 1536 against 1920 x 1080 the ratios are 1.067 and 1.422. Match 0 takes the width
// ratio, match 1 the height ratio, and 0.5 gives sqrt(1.067 * 1.422), about 1.232. Expand takes
// the smaller ratio and Shrink the larger; the Shrink row has match 0 and still expects the height
// ratio, so match plays no part there.
TEST(CanvasScalerTest, ReferenceResolutionScalesForPhoneAndTabletShapes) {
  CanvasScaler s;
  s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  s.referenceResolution = {1920, 1080};
  struct Case {
    CanvasScaler::ScreenMatchMode mode;
    float match;
    Vector2 screen;
    float scale;
  } cases[] = {
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {1920, 1080}, 1.0f},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {3840, 2160}, 2.0f},
      // A 20:9 phone and a 4:3 tablet: the geometric mean of the width and height ratios.
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {2400, 1080}, std::sqrt(1.25f)},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {2048, 1536}, std::sqrt(2048.f / 1920 * 1536 / 1080)},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, {2048, 1536}, 2048.f / 1920},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, {2048, 1536}, 1536.f / 1080},
      {CanvasScaler::ScreenMatchMode::Expand, 0, {2048, 1536}, 2048.f / 1920},
      {CanvasScaler::ScreenMatchMode::Shrink, 0, {2048, 1536}, 1536.f / 1080},
  };
  for (const Case& c : cases) {
    // One scaler serves all rows, so both mode and match are set each time; otherwise a row would
    // inherit the values of the one before.
    s.screenMatchMode = c.mode;
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
  }
}

// With height matched, the scale is 600 / 300 = 2, so an 800 pixel wide screen is 400 canvas
// units. The bar is 100 units wide and stretched to full height, which makes 200 x 600 pixels.
TEST_F(CanvasDrawTest, ScaledCanvasKeepsItsLayoutAcrossScreenSizes) {
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {400, 300};
  scaler->matchWidthOrHeight = 1;  // match height
  // A bar along the left edge, 100 canvas units wide.
  ImagePanel("bar", root, {0, 0}, {0, 1}, {50, 0}, {100, 0});
  world.Step();
  EXPECT_EQ(root->sizeDelta(), Vector2(400, 300));
  ExpectRectNear(world.null.renderer.rects().at(0).dest, {0, 0, 200, 600});

  world.null.renderer.Resize(1200, 600);  // a wider screen: same height, more width in canvas units
  world.Step();
  // The scale stays 600 / 300 = 2 and the extra width becomes canvas units: 1200 / 2 = 600. The
  // bar therefore keeps its pixel size.
  EXPECT_EQ(root->sizeDelta(), Vector2(600, 300));
  ExpectRectNear(world.null.renderer.rects().at(0).dest, {0, 0, 200, 600});
}

TEST_F(CanvasDrawTest, DrawsInHierarchyOrderAndCanvasesBySortingOrder) {
  SpritePtr sprite = SolidSprite(8, 4, Color::red());
  Image* back = ImagePanel("back", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, Color{1, 1, 1, 0.5f});
  back->SetSprite(sprite);
  // Anchored to the bottom-left corner of `back`, not of the canvas, so its position follows its
  // parent.
  Image* front = ImagePanel("front", back->transform(), {0, 0}, {0, 0}, {10, 10}, {20, 20}, Color::blue());

  GameObject* top = GameObject::Create<RectTransform>("Top canvas");
  top->AddComponent<Canvas>()->sortingOrder = 5;
  ImagePanel("popup", top->transform(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, Color::green());
  canvas->sortingOrder = 1;  // still below the top canvas although it was enabled first

  world.Step();
  const auto& rects = world.null.renderer.rects();
  // Fatal on purpose: the lines below index the list, which would be out of bounds if a rectangle
  // were missing.
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0].texture, sprite->texture);
  EXPECT_EQ(rects[0].source, sprite->rect);
  // Centred on 800 x 600: (800 - 100) / 2 = 350 and (600 - 50) / 2 = 275.
  ExpectRectNear(rects[0].dest, {350, 275, 100, 50});
  EXPECT_EQ(rects[0].tint, (Color{1, 1, 1, 0.5f}));
  // Parent corner plus the anchored offset of 10, minus half the 20 unit size because the pivot is
  // central. The two cancel, so the child starts exactly at the parent's corner.
  ExpectRectNear(rects[1].dest, {350 + 10 - 10, 275 + 10 - 10, 20, 20});
  EXPECT_EQ(rects[1].tint, Color::blue());
  EXPECT_EQ(rects[2].tint, Color::green());
  // Within a canvas a child has a greater depth than its parent, which matches its later place in
  // the draw list.
  EXPECT_GT(front->depth(), back->depth());
}

TEST_F(CanvasDrawTest, CanvasGroupAlphaMultipliesAndHidesAtZero) {
  RectTransform* panel = Panel("panel", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  ImagePanel("a", panel, {0, 0}, {0, 0}, {0, 0}, {10, 10}, Color{1, 0, 0, 0.8f});
  RectTransform* inner = Panel("inner", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
  innerGroup->SetAlpha(0.5f);
  ImagePanel("b", inner, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  world.Step();
  auto rects = world.null.renderer.rects();
  ASSERT_EQ(rects.size(), 2u);
  // Own alpha times group alpha: 0.8 * 0.5 = 0.4. The second image is opaque but sits under both
  // groups: 1 * 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(rects[0].tint.a, 0.4f);
  EXPECT_FLOAT_EQ(rects[1].tint.a, 0.25f);

  innerGroup->ignoreParentGroups = true;
  world.Step();
  // Ignoring the parent groups drops the outer factor, leaving 1 * 0.5.
  EXPECT_FLOAT_EQ(world.null.renderer.rects().at(1).tint.a, 0.5f);

  // At alpha zero image "a" is left out of the draw list altogether rather than drawn transparent,
  // so the count falls to one.
  group->SetAlpha(0);
  world.Step();
  EXPECT_EQ(world.null.renderer.rects().size(), 1u);  // only the group that ignores its parent
}

TEST_F(CanvasDrawTest, OutlineDrawsFourOffsetCopiesBeneathUntilSwitchedOff) {
  Image* img = ImagePanel("slot", root, {0, 0}, {0, 0}, {50, 50}, {20, 20}, Color{1, 1, 1, 0.5f});
  auto* outline = img->gameObject()->AddComponent<Outline>();
  outline->effectColor = Color::black();
  // The signs differ so that the order of the four copies can be told from their offsets.
  outline->effectDistance = {2, -3};
  world.Step();
  auto rects = world.null.renderer.rects();
  ASSERT_EQ(rects.size(), 5u);
  std::vector<Vector2> offsets;
  for (int i = 0; i < 4; ++i) {
    // The slot is 20 x 20 around (50, 50), so its undisplaced corner is (40, 40) and the
    // difference is the copy's offset.
    offsets.push_back(rects[i].dest.min() - Vector2(40, 40));
    EXPECT_EQ(rects[i].tint, (Color{0, 0, 0, 0.5f}));  // the graphic's alpha carries over
  }
  // The order is part of the expectation: x as given before x negated, and within each the y as
  // given before y negated.
  EXPECT_EQ(offsets, (std::vector<Vector2>{{2, -3}, {2, 3}, {-2, -3}, {-2, 3}}));
  // The graphic itself comes last, so it covers its four copies.
  EXPECT_EQ(rects[4].dest.min(), Vector2(40, 40));
  EXPECT_EQ(rects[4].tint, (Color{1, 1, 1, 0.5f}));

  outline->SetEnabled(false);
  world.Step();
  EXPECT_EQ(world.null.renderer.rects().size(), 1u);
}

TEST_F(CanvasDrawTest, ImageTypes) {
  SpritePtr wide = SolidSprite(200, 100, Color::white(), "wide");
  Image* fit = ImagePanel("fit", root, {0, 0}, {0, 0}, {50, 50}, {100, 100});
  fit->SetSprite(wide);
  // The sprite is twice as wide as high, so in a 100 x 100 box it shrinks to 100 x 50 with 25 left
  // free above and below.
  fit->preserveAspect = true;

  Image* bar = ImagePanel("bar", root, {0, 0}, {0, 0}, {300, 50}, {100, 20});
  bar->SetSprite(wide);
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillOrigin = Image::Right;
  bar->SetFillAmount(0.25f);

  Image* column = ImagePanel("column", root, {0, 0}, {0, 0}, {500, 50}, {20, 100});
  column->SetSprite(wide);
  column->type = Image::Type::Filled;
  column->fillMethod = Image::FillMethod::Vertical;  // from the bottom
  column->SetFillAmount(0.5f);

  // Has no sprite: the radial fill works on the plain rectangle, here x from 680 to 720 and y from
  // 70 to 130.
  Image* dial = ImagePanel("dial", root, {0, 0}, {0, 0}, {700, 100}, {40, 60});
  dial->type = Image::Type::Filled;
  dial->fillMethod = Image::FillMethod::Radial360;
  dial->fillOrigin = Image::Origin360Top;
  dial->SetFillAmount(0.375f);

  world.Step();
  const auto& rects = world.null.renderer.rects();
  // The three axis-aligned images come out as plain rectangles; the dial needs triangles and lands
  // in the call list instead.
  ASSERT_EQ(rects.size(), 3u);
  ExpectRectNear(rects[0].dest, {0, 25, 100, 50});  // fitted inside, centred
  // The bar spans x 250 to 350. A quarter filled from the right leaves 325 to 350, and the source
  // is cut by the same share: x 150 to 200 of 200 pixels.
  ExpectRectNear(rects[1].dest, {325, 40, 25, 20});
  ExpectRectNear(rects[1].source, {150, 0, 50, 100});  // the right quarter of the picture
  ExpectRectNear(rects[2].dest, {490, 0, 20, 50});
  ExpectRectNear(rects[2].source, {0, 50, 200, 50});  // the bottom half (rows grow downwards)
  const auto& calls = world.null.renderer.calls();
  ASSERT_EQ(calls.size(), 1u);
  // A fill of 0.375 is one full quarter (600) plus half of the next (300), 900 in all. That needs
  // the half quarter to end on the quarter's diagonal; a true 45 degree cut of a 20 x 30 quarter
  // would add 200 instead.
  EXPECT_NEAR(Area(calls[0].vertices), 0.375f * 40 * 60, 1e-2f);
  for (const Vertex& v : calls[0].vertices)
    EXPECT_GE(v.position.x, 700 - 1e-3f);  // clockwise from the top: right side first

  bar->SetFillAmount(0);
  dial->SetFillAmount(0);
  world.Step();
  // An empty fill emits nothing: the bar leaves the rectangles, and the dial was the sole entry in
  // the call list.
  EXPECT_EQ(world.null.renderer.rects().size(), 2u);
  EXPECT_TRUE(world.null.renderer.calls().empty());
}

TEST_F(CanvasDrawTest, SlicedImageKeepsItsBorders) {
  Bitmap b;
  b.width = b.height = 30;
  b.rgba.assign(size_t{30} * 30 * 4, 255);
  SpriteImport import;
  import.border = {10, 5, 10, 5};
  SpritePtr frame = Sprites::FromBitmap(std::move(b), "frame", import);
  Image* img = ImagePanel("frame", root, {0, 0}, {0, 0}, {100, 50}, {200, 100});
  img->SetSprite(frame);
  img->type = Image::Type::Sliced;
  // The smallest width that keeps both side borders intact, 10 + 10, not the sprite's 30 pixels.
  EXPECT_FLOAT_EQ(img->preferredWidth(), 20);
  world.Step();
  const auto& calls = world.null.renderer.calls();
  ASSERT_EQ(calls.size(), 1u);
  // Three by three patches, each of two triangles with three vertices of their own.
  ASSERT_EQ(calls[0].vertices.size(), 9u * 6u);
  // The bottom-left corner quad keeps the border size on screen; its uvs cover the corner pixels.
  const Vertex& bl = calls[0].vertices[0];
  // Vertices 0 and 2 are opposite corners of the first quad, so these checks depend on the order
  // in which patches and vertices are emitted.
  const Vertex& tr = calls[0].vertices[2];
  EXPECT_EQ(bl.position, Vector2(0, 0));
  EXPECT_EQ(tr.position, Vector2(10, 5));
  EXPECT_NEAR(bl.uv.y, 1.0f, 1e-6f);
  EXPECT_NEAR(tr.uv.x, 10.f / 30, 1e-6f);
  // Texture rows grow downwards, so the bottom edge has v = 1 and five pixels above it lies at 25
  // / 30.
  EXPECT_NEAR(tr.uv.y, 25.f / 30, 1e-6f);
  // The patches together cover the whole 200 x 100 rectangle.
  EXPECT_NEAR(Area(calls[0].vertices), 200 * 100, 1e-2f);

  img->fillCenter = false;
  world.Step();
  EXPECT_EQ(world.null.renderer.calls().at(0).vertices.size(), 8u * 6u);
}

TEST_F(CanvasDrawTest, ScrollViewClipsItsContentToTheViewport) {
  RectTransform* view = Panel("Scroll View", root, {0, 0}, {0, 0}, {100, 100}, {200, 300}, {0, 0});
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  // Stretched over the view but 20 smaller on each axis, so inset by 10 per side: from (110, 110),
  // 180 x 280.
  RectTransform* viewport = Panel("Viewport", view, {0, 0}, {1, 1}, {0, 0}, {-20, -20});
  viewport->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = Panel("Content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 600}, {0.5f, 1});
  scroll->content = content;
  scroll->viewport = viewport;
  for (int i = 0; i < 4; ++i) ImagePanel("item", content, {0, 1}, {1, 1}, {0, -150.0f * i - 75}, {0, 140});
  ImagePanel("outside", root, {0, 0}, {0, 0}, {0, 0}, {10, 10});

  world.Step();
  const auto& calls = world.null.renderer.calls();
  // Items start every 150 units and the viewport is 280 high, so the last two lie wholly below it.
  // They are still submitted, each with the clip rectangle.
  ASSERT_EQ(calls.size(), 4u);
  for (const DrawCall& c : calls) {
    // Must be fatal, since the next line dereferences the optional.
    ASSERT_TRUE(c.clip.has_value());
    ExpectRectNear(*c.clip, {110, 110, 180, 280});
  }
  // Unclipped graphics still take the rectangle fast path.
  EXPECT_EQ(world.null.renderer.rects().size(), 1u);
}

TEST_F(CanvasDrawTest, CameraCanvasGivesElementsWorldPositionsInTheCamerasView) {
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform()->SetPosition({3, -2, -10});
  Camera* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 5;  // 10 world units over 600 pixels
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 20;
  Image* slot = ImagePanel("slot", root, {1, 1}, {1, 1}, {-60, -60}, {40, 40});

  world.Step();
  // The slot's centre is 60 pixels in from the top-right corner of the screen.
  Vector3 w = slot->transform()->position();
  // Taken before the camera moves and reused after it. Sixty pixels make one unit, so x is 3 +
  // (740 - 400) / 60, about 8.67, and y is -2 + (540 - 300) / 60 = 2.
  Vector3 expected = cam->ScreenToWorldPoint({740, 540, 0});
  EXPECT_NEAR(w.x, expected.x, 1e-3f);
  EXPECT_NEAR(w.y, expected.y, 1e-3f);
  // Camera z of -10 plus the plane distance of 20.
  EXPECT_NEAR(w.z, 10, 1e-3f);
  ExpectRectNear(world.null.renderer.rects().at(0).dest, {720, 520, 40, 40}, 1e-2f);
  Vector2 screen = canvas->WorldToScreenPoint(w);
  EXPECT_NEAR(screen.x, 740, 1e-2f);

  // The canvas follows the camera.
  camObj->transform()->SetPosition({13, -2, -10});
  world.Step();
  // The element moves 10 world units with the camera, while its pixels on screen stay where they
  // were.
  EXPECT_NEAR(slot->transform()->position().x, expected.x + 10, 1e-3f);
  ExpectRectNear(world.null.renderer.rects().at(0).dest, {720, 520, 40, 40}, 1e-2f);
}

}  // namespace
}  // namespace ui_test
