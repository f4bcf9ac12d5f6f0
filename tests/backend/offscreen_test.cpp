#include <gtest/gtest.h>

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
