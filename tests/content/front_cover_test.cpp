// How much of an object to find the foreground hides, measured from the pictures in level space
// as `--check` measures it: the placement's position, rotation and flips and the pieces' own
// flips all count, and the middle is judged apart from the share.
#include <gtest/gtest.h>

#include <functional>

#include "Scripts/Content/ContentCheck.h"

using engine::Bitmap;
using engine::Quaternion;
using engine::Vector2;

namespace {

/// A picture of `w` x `h` pixels, opaque where `opaque(x, y)` holds.
Bitmap Picture(int w, int h, const std::function<bool(int, int)>& opaque) {
  Bitmap b;
  b.width = w, b.height = h;
  b.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Pixel(x, y)[3] = opaque(x, y) ? 255 : 0;
  return b;
}

}  // namespace

TEST(FrontCover, ShareAndMiddleFollowThePlacementsAndFlips) {
  // Pictures at 100 pixels a unit: the object and a full piece one unit square.
  const Bitmap full = Picture(100, 100, [](int, int) { return true; });
  const Bitmap leftHalf = Picture(100, 100, [](int x, int) { return x < 50; });
  const Bitmap speck = Picture(10, 10, [](int, int) { return true; });
  struct Case {
    const char* what;
    const Bitmap* object;
    const Bitmap* piece;
    Vector2 at;
    float objectTurn;  // degrees about z
    float share;
    bool pieceFlipped;
    bool middleHidden;
  } cases[] = {
      {"a piece beside it", &full, &full, {2, 0}, 0, 0, false, false},
      {"a piece over its right edge", &full, &full, {0.7f, 0}, 0, 0.3f, false, false},
      {"a piece over its top, short of the middle", &full, &full, {0, 0.58f}, 0, 0.42f, false, false},
      {"a speck on its middle", &full, &speck, {0, 0}, 0, 0.01f, false, true},
      {"a half-opaque piece up to its middle", &full, &leftHalf, {0.5f, 0}, 0, 0.5f, false, true},
      {"the same piece flipped, its opaque half away", &full, &leftHalf, {0.5f, 0}, 0, 0, true, false},
      {"a piece below a half-opaque object", &leftHalf, &full, {0, -0.75f}, 0, 0.25f, false, false},
      {"the same object turned, its opaque half down", &leftHalf, &full, {0, -0.75f}, 90, 0.5f, false, false},
  };
  for (const Case& c : cases) {
    SceneLevelInfo::SceneItemInfo p;
    p.rotation = Quaternion::Euler(0, 0, c.objectTurn);
    std::vector<FrontPieceRef> front = {{c.piece, c.at, {1, 1}, c.pieceFlipped}};
    FrontCover cover = MeasureFrontCover(*c.object, p, front);
    EXPECT_NEAR(cover.share, c.share, 0.02f) << c.what;
    EXPECT_EQ(cover.middleHidden, c.middleHidden) << c.what;
  }
}

TEST(FrontCover, AnObjectFlippedOrScaledIsMeasuredWhereItIsDrawn) {
  const Bitmap leftHalf = Picture(100, 100, [](int x, int) { return x < 50; });
  const Bitmap full = Picture(100, 100, [](int, int) { return true; });
  // A piece over the right half of where the object stands: the flipped object's opaque half.
  std::vector<FrontPieceRef> front = {{&full, {0.5f, 0}, {1, 1}, false}};
  SceneLevelInfo::SceneItemInfo p;
  EXPECT_NEAR(MeasureFrontCover(leftHalf, p, front).share, 0, 0.02f);
  p.flipX = true;
  EXPECT_NEAR(MeasureFrontCover(leftHalf, p, front).share, 1, 0.02f);
  // Twice the size, its opaque half one unit wide and two tall: the unit piece at (1, 0) hides
  // the middle half of its height over half its width.
  p.scale = {2, 2, 1};
  front[0].position = {1, 0};
  EXPECT_NEAR(MeasureFrontCover(leftHalf, p, front).share, 0.25f, 0.02f);
}
