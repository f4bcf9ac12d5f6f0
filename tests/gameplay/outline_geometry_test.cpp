/*
 * Checks the geometry that widens an outline: dropping paths that lie inside others, pushing
 * points outward and cutting the crossings this can create. Paths are closed, so the last point
 * joins the first. The notch test chains the steps: it feeds the result of Outset to
 * ResolveIntersections and judges both with SegmentsIntersect.
 */
#include <gtest/gtest.h>

#include "Scripts/Gameplay/OutlineGeometry.h"

using namespace OutlineGeometry;
using engine::Vector2;

// The offset is how far a corner travels, not how far the edges shift: 0.38 along the diagonal is
// about 0.269 on each axis, so (0, 0) lands near (-0.269, -0.269).
TEST(OutlineGeometry, SquareCornersMoveOutwardAlongTheDiagonalByTheOffset) {
  Path square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // counter-clockwise
  Path out = Outset(square, 0.38f);
  const float d = 0.38f / std::sqrt(2.0f);
  EXPECT_NEAR(out[0].x, -d, 1e-5);
  EXPECT_NEAR(out[0].y, -d, 1e-5);
  EXPECT_NEAR(out[2].x, 1 + d, 1e-5);
  EXPECT_NEAR(out[2].y, 1 + d, 1e-5);
  EXPECT_NEAR((out[1] - square[1]).magnitude(), 0.38f, 1e-5);
}

TEST(OutlineGeometry, PointWithCoincidentNeighboursStays) {
  Path p = {{0, 0}, {5, 5}, {0, 0}, {3, -1}};
  Path out = Outset(p, 1.0f);
  EXPECT_EQ(out[1], p[1]);  // prev (0,0) and next (0,0) coincide
}

TEST(OutlineGeometry, HolesAreDroppedAndASinglePathIsKept) {
  Path outer = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The hole winds the same way as the outer path, so it has to be recognised by lying inside, not
  // by its direction.
  Path hole = {{4, 4}, {6, 4}, {6, 6}, {4, 6}};
  Path apart = {{20, 0}, {22, 0}, {22, 2}};
  auto kept = RemoveInnerPaths({outer, hole, apart});
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], outer);
  EXPECT_EQ(kept[1], apart);
  EXPECT_EQ(RemoveInnerPaths({hole}).size(), 1u);
  EXPECT_FALSE(PointInPolygon({1, 1}, {}));
}

TEST(OutlineGeometry, NarrowNotchCrossingIsCutAndTrianglesStay) {
  // A U shape whose notch (0.4 wide) is narrower than twice the offset: the outset crosses itself.
  Path u = {{0, 0}, {3, 0}, {3, 3}, {1.7f, 3}, {1.7f, 1}, {1.3f, 1}, {1.3f, 3}, {0, 3}};
  Path out = Outset(u, 0.38f);
  bool crossed = false;
  // Neighbouring edges share an end point, which SegmentsIntersect counts as a hit. So b starts
  // two edges on, and the pair of first and last edge is skipped too.
  for (size_t a = 0; a < out.size(); ++a)
    for (size_t b = a + 2; b < out.size(); ++b) {
      if (a == 0 && b == out.size() - 1) continue;
      crossed |= SegmentsIntersect(out[a], out[(a + 1) % out.size()], out[b], out[(b + 1) % out.size()]);
    }
  // Without a crossing here, the checks on the resolved path would prove nothing.
  ASSERT_TRUE(crossed);
  Path fixed = ResolveIntersections(out);
  EXPECT_LT(fixed.size(), out.size());
  for (size_t a = 0; a + 2 < fixed.size(); ++a)
    for (size_t b = a + 2; b < fixed.size(); ++b) {
      if (a == 0 && b == fixed.size() - 1) continue;
      EXPECT_FALSE(SegmentsIntersect(fixed[a], fixed[(a + 1) % fixed.size()], fixed[b], fixed[(b + 1) % fixed.size()]))
          << a << " " << b;
    }
  Path tri = {{0, 0}, {1, 0}, {0, 1}};
  EXPECT_EQ(ResolveIntersections(tri), tri);
}

TEST(OutlineGeometry, SegmentTestIncludesEndPointsAndRejectsParallels) {
  EXPECT_TRUE(SegmentsIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}));
  EXPECT_TRUE(SegmentsIntersect({0, 0}, {1, 0}, {1, 0}, {1, 1}));   // touching end points
  EXPECT_FALSE(SegmentsIntersect({0, 0}, {1, 0}, {0, 1}, {1, 1}));  // parallel
  // The lines meet at (1.5, 1.5), past the ends of both segments.
  EXPECT_FALSE(SegmentsIntersect({0, 0}, {1, 1}, {3, 0}, {2, 1}));
}
