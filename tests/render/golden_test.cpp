// Off-screen pictures of the world layer, compared with golden PNGs in tests/data/render (written
// when missing or when PEEKFIND_UPDATE_GOLDENS is set; the actual frames land in the test output).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "tests/support/OffscreenWorld.h"

using namespace engine;
using testing_support::OffscreenWorld;

namespace {

Bitmap Square(uint8_t r, uint8_t g, uint8_t b) {
  Bitmap img;
  img.width = img.height = 64;
  img.rgba.resize(size_t{64} * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = img.Pixel(x, y);
      bool edge = x < 3 || y < 3 || x >= 61 || y >= 61;
      p[0] = edge ? 20 : r, p[1] = edge ? 20 : g, p[2] = edge ? 20 : b, p[3] = 255;
    }
  return img;
}

// A letter F (stem on the left, bars at the top and the middle) on a clear ground, shaded from
// yellow at the top to red at the bottom: any flip shows.
Bitmap LetterF() {
  Bitmap img;
  img.width = img.height = 64;
  img.rgba.assign(size_t{64} * 64 * 4, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      bool stem = x >= 8 && x < 22 && y >= 4 && y < 60;
      bool top = x >= 8 && x < 56 && y >= 4 && y < 16;
      bool mid = x >= 8 && x < 44 && y >= 28 && y < 38;
      if (!(stem || top || mid)) continue;
      uint8_t* p = img.Pixel(x, y);
      p[0] = 240, p[1] = static_cast<uint8_t>(230 - y * 3), p[2] = 30, p[3] = 255;
    }
  return img;
}

SpriteRenderer* Place(const SpritePtr& s, Vector3 pos, int order, bool flipX = false, bool flipY = false) {
  GameObject* go = GameObject::Create(s->name);
  go->transform()->SetPosition(pos);
  return go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
    r.sprite = s;
    r.sortingOrder = order;
    r.flipX = flipX;
    r.flipY = flipY;
  });
}

}  // namespace

TEST(RenderGolden, SortingOrderAndFlips) {
  OffscreenWorld w(640, 360);
  ASSERT_TRUE(w.sdl->ok()) << w.sdl->error();
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>([](Camera& c) { c.orthographicSize = 1.8f; });  // 100 pixels per unit

  SpritePtr red = Sprites::FromBitmap(Square(220, 40, 40), "red", {64});
  SpritePtr green = Sprites::FromBitmap(Square(40, 200, 60), "green", {64});
  SpritePtr blue = Sprites::FromBitmap(Square(50, 80, 230), "blue", {64});
  SpritePtr f = Sprites::FromBitmap(LetterF(), "F", {64});

  // Left: three squares overlapping; the orders put blue on top, then red, then green, although
  // green was placed last and nearest the camera.
  Place(red, {-2.2f, 0.6f, 0}, 2);
  Place(blue, {-1.6f, 0.3f, 0}, 3);
  Place(green, {-1.9f, 1.0f, -1}, 1);
  // Same order: the farther one (larger z) goes behind, whatever the hierarchy says.
  Place(green, {-2.1f, -1.0f, 0}, 0);
  Place(red, {-1.6f, -1.2f, 2}, 0);
  // Right: the letter plain, flipped in x, in y and in both; then turned and see-through.
  Place(f, {0.0f, 0.8f, 0}, 0);
  Place(f, {1.2f, 0.8f, 0}, 0, true);
  Place(f, {0.0f, -0.6f, 0}, 0, false, true);
  Place(f, {1.2f, -0.6f, 0}, 0, true, true);
  SpriteRenderer* turned = Place(f, {2.4f, 0.8f, 0}, 0);
  turned->transform()->SetEulerAngles({0, 0, 30});
  SpriteRenderer* faint = Place(f, {2.4f, -0.6f, 0}, 0);
  faint->color = Color(0.3f, 0.6f, 1.0f, 0.5f);

  auto frame = w.Frame();
  ASSERT_TRUE(frame);
  std::string message;
  EXPECT_TRUE(testing_support::MatchesGolden(*frame, std::string(PEEKFIND_TEST_DATA) + "/render/sorting_and_flips.png",
                                             1.0, &message))
      << message;
}
