#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/OffscreenWorld.h"

using namespace engine;

TEST(OffscreenBackend, DrawsWithBottomLeftOriginAndCapturesFrames) {
  testing_support::OffscreenWorld w(64, 32);
  ASSERT_TRUE(w.sdl->ok()) << w.sdl->error();
  Bitmap white;
  white.width = white.height = 2;
  white.rgba.assign(16, 255);
  TextureId tex = w.renderer().CreateTexture(white);
  w.engine->clearColor = Color::black();
  w.engine->AddSystem(FramePhase::Draw, [&] {
    // A red square in the bottom-left corner, a half-transparent green bar at the top.
    w.renderer().DrawRect(tex, {0, 0, 2, 2}, {0, 0, 8, 8}, Color::red(), false, false);
    DrawCall call;
    call.texture = 0;
    Color g(0, 1, 0, 0.5f);
    call.vertices = {{{0, 28}, {0, 0}, g}, {{64, 28}, {1, 0}, g}, {{64, 32}, {1, 1}, g},
                     {{0, 28}, {0, 0}, g}, {{64, 32}, {1, 1}, g}, {{0, 32}, {0, 1}, g}};
    w.renderer().Draw(call);
  });
  auto img = w.Frame();
  ASSERT_TRUE(img.has_value());
  ASSERT_EQ(img->width, 64);
  ASSERT_EQ(img->height, 32);
  const uint8_t* bottomLeft = img->Pixel(2, 29);  // rows run top to bottom in the picture
  EXPECT_EQ(bottomLeft[0], 255);
  EXPECT_EQ(bottomLeft[1], 0);
  const uint8_t* top = img->Pixel(30, 1);
  EXPECT_NEAR(top[1], 128, 2);
  EXPECT_EQ(top[0], 0);
  const uint8_t* middle = img->Pixel(30, 16);
  EXPECT_EQ(middle[0] + middle[1] + middle[2], 0);

  std::string path = std::string(PEEKFIND_TEST_OUT) + "/offscreen.png";
  ASSERT_TRUE(w.renderer().SavePng(*img, path, nullptr));
  auto back = w.renderer().LoadImage(path, nullptr);
  ASSERT_TRUE(back.has_value());
  EXPECT_LT(testing_support::MeanAbsDiff(*img, *back), 0.01);
}

// Cutting a copy to the target, one axis: what each piece shows, in target pixels and texels.
TEST(SoftwareRenderer, PiecesTileTheVisiblePartWithTheRightTexels) {
  using engine::sdl::ClipCopyAxis;
  using engine::sdl::CopySpan;
  struct Case {
    const char* what;
    float d0, dl;
    int s0, sl;
    bool flip;
    std::vector<CopySpan> expected;  // d0, dl, s0, sl
  };
  const std::vector<Case> cases = {
      {"wholly on the target: as it was", 10.5f, 20, 3, 4, false, {{10.5f, 20, 3, 4}}},
      {"nothing on the target", -50, 40, 0, 4, false, {}},
      {"cut on a texel edge", -32, 128, 0, 4, false, {{0, 64, 1, 2}}},
      // Four texels of 32 pixels from x = -40: texel 1 shows 24 pixels, 2 whole, 3 eight pixels.
      {"cut inside texels", -40, 128, 0, 4, false, {{0, 24, 1, 1}, {24, 32, 2, 1}, {56, 8, 3, 1}}},
      {"mirrored", -40, 128, 0, 4, true, {{56, 8, 0, 1}, {24, 32, 1, 1}, {0, 24, 2, 1}}},
      {"a sub-rectangle of an atlas", -40, 128, 10, 4, false, {{0, 24, 11, 1}, {24, 32, 12, 1}, {56, 8, 13, 1}}},
      {"one texel larger than the target", -100, 400, 0, 2, false, {{0, 64, 0, 1}}},
  };
  for (const Case& c : cases) {
    CopySpan out[3];
    int n = ClipCopyAxis(c.d0, c.dl, c.s0, c.sl, c.flip, 64, out);
    ASSERT_EQ(n, static_cast<int>(c.expected.size())) << c.what;
    for (int i = 0; i < n; ++i) {
      EXPECT_FLOAT_EQ(out[i].d0, c.expected[i].d0) << c.what << " piece " << i;
      EXPECT_FLOAT_EQ(out[i].dl, c.expected[i].dl) << c.what << " piece " << i;
      EXPECT_EQ(out[i].s0, c.expected[i].s0) << c.what << " piece " << i;
      EXPECT_EQ(out[i].sl, c.expected[i].sl) << c.what << " piece " << i;
    }
  }
}

// A copy reaching past the screen on both sides, plain and mirrored, shows the right texels where
// they fall, and nothing is left unpainted at the edges.
TEST(SoftwareRenderer, APictureReachingPastTheScreenDrawsWhereItFalls) {
  testing_support::OffscreenWorld w(64, 16);
  ASSERT_TRUE(w.sdl->ok()) << w.sdl->error();
  Bitmap strip;  // red, green, blue, white
  strip.width = 4;
  strip.height = 1;
  strip.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  TextureId tex = w.renderer().CreateTexture(strip);
  w.engine->clearColor = Color::black();
  bool flip = false;
  w.engine->AddSystem(FramePhase::Draw, [&] {
    w.renderer().DrawRect(tex, {0, 0, 4, 1}, {-40, -8, 128, 32}, Color::white(), flip, false);
  });
  auto rgb = [](const Bitmap& img, int x) {
    const uint8_t* p = img.Pixel(x, 8);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  using C = std::array<int, 3>;
  auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[c] - b[c]) > 6) return false;
    return true;
  };
  // Drawn as it is (a copy this large is kept scaled): filtered across the screen's edges, so
  // texel centres show their texel, and the edge pixels the two texels they lie between.
  auto plain = w.Frame();
  ASSERT_TRUE(plain.has_value());
  EXPECT_PRED2(near, rgb(*plain, 8), (C{0, 255, 0}));       // the centre of texel 1
  EXPECT_PRED2(near, rgb(*plain, 40), (C{0, 0, 255}));      // of texel 2
  EXPECT_PRED2(near, rgb(*plain, 0), (C{60, 195, 0}));      // a quarter of the way from texel 1 to 0
  EXPECT_PRED2(near, rgb(*plain, 63), (C{187, 187, 255}));  // a quarter from texel 3 to 2
  flip = true;
  auto mirrored = w.Frame();
  ASSERT_TRUE(mirrored.has_value());
  EXPECT_EQ(rgb(*mirrored, 0), (C{0, 0, 255}));
  EXPECT_EQ(rgb(*mirrored, 40), (C{0, 255, 0}));
  EXPECT_EQ(rgb(*mirrored, 63), (C{255, 0, 0}));
}

// Rectangles in a triangle list are drawn as copies on the software renderer: mirrored texture
// coordinates stay mirrored, pieces sharing an edge off the pixel grid leave no seam, and the
// triangles that are not rectangles in the same list still draw, in order.
TEST(SoftwareRenderer, RectanglesOfATriangleListDrawAsTheTrianglesWould) {
  testing_support::OffscreenWorld w(64, 16);
  ASSERT_TRUE(w.sdl->ok()) << w.sdl->error();
  Bitmap pair;  // red | blue
  pair.width = 2;
  pair.height = 1;
  pair.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  TextureId tex = w.renderer().CreateTexture(pair);
  Bitmap white;
  white.width = white.height = 1;
  white.rgba = {255, 255, 255, 255};
  TextureId plain = w.renderer().CreateTexture(white);
  w.engine->clearColor = Color::black();
  auto quad = [](std::vector<Vertex>& out, float x0, float x1, float u0, float u1, Color c) {
    Vertex a{{x0, 0}, {u0, 1}, c}, b{{x1, 0}, {u1, 1}, c}, d{{x1, 16}, {u1, 0}, c}, e{{x0, 16}, {u0, 0}, c};
    out.insert(out.end(), {a, b, d, a, d, e});
  };
  w.engine->AddSystem(FramePhase::Draw, [&] {
    DrawCall mirrored;
    mirrored.texture = tex;
    quad(mirrored.vertices, 0, 20, 1, 0, Color::white());  // blue on the left, red on the right
    w.renderer().Draw(mirrored);
    DrawCall panel;
    panel.texture = plain;
    quad(panel.vertices, 24, 30.4f, 0, 1, Color::green());
    quad(panel.vertices, 30.4f, 40, 0, 1, Color::green());
    // A lone triangle over the right end: not a rectangle, drawn as a triangle after the rest.
    Color y(1, 1, 0, 1);
    panel.vertices.insert(panel.vertices.end(), {{{44, 0}, {0, 1}, y}, {{64, 0}, {1, 1}, y}, {{64, 16}, {1, 0}, y}});
    w.renderer().Draw(panel);
  });
  auto img = w.Frame();
  ASSERT_TRUE(img.has_value());
  auto rgb = [&](int x, int y) {
    const uint8_t* p = img->Pixel(x, y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  using C = std::array<int, 3>;
  EXPECT_EQ(rgb(2, 8), (C{0, 0, 255}));
  EXPECT_EQ(rgb(17, 8), (C{255, 0, 0}));
  for (int x = 24; x < 40; ++x) EXPECT_EQ(rgb(x, 8), (C{0, 255, 0})) << "column " << x;
  EXPECT_EQ(rgb(62, 14), (C{255, 255, 0}));  // inside the triangle (near its right angle)
  EXPECT_EQ(rgb(46, 2), (C{0, 0, 0}));       // outside it
}
