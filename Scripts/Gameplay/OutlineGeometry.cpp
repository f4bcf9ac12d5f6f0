/*
 * Works on closed outlines by index arithmetic that wraps from the last point to the first. Outset
 * moves the points, which can make edges cross, and ResolveIntersections then cuts the crossings
 * away with the help of SegmentsIntersect. RemoveInnerPaths uses PointInPolygon to drop outlines
 * that lie within others. The functions keep no state and return new paths, leaving the caller's
 * unchanged.
 */
#include "Scripts/Gameplay/OutlineGeometry.h"

#include <cmath>
#include <cstdlib>
#include <set>

using engine::Vector2;

namespace OutlineGeometry {

// Counts the edges crossed to the left of p. In the square from (0,0) to (2,2), the point (1,1)
// has one and is inside; (3,1) has two and is outside.
bool PointInPolygon(Vector2 p, const Path& v) {
  bool inside = false;
  const int n = static_cast<int>(v.size());
  for (int i = 0, j = n - 1; i < n; j = i++) {
    // One end is tested strictly and the other not, so a corner at p's height is not counted
    // twice. Level edges never pass, which keeps the division below from being by zero.
    if ((v[i].y < p.y && v[j].y >= p.y) || (v[i].y >= p.y && v[j].y < p.y)) {
      float x = v[i].x + (p.y - v[i].y) / (v[j].y - v[i].y) * (v[j].x - v[i].x);
      if (x < p.x) inside = !inside;
    }
  }
  return inside;
}

bool SegmentsIntersect(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, Vector2* at) {
  Vector2 r = p2 - p1, s = p4 - p3;
  float den = r.x * s.y - r.y * s.x;
  if (std::fabs(den) < 0.0001f) return false;
  // u is the position along p3-p4 and t along p1-p2, each from 0 to 1. For (0,0)-(2,2) and
  // (0,2)-(2,0) both are 0.5 and the crossing is (1,1).
  float u = (r.y * (p3.x - p1.x) - r.x * (p3.y - p1.y)) / den;
  if (u > 1 || u < 0) return false;
  float t = ((p3.x - p1.x) * s.y - (p3.y - p1.y) * s.x) / den;
  if (t < 0 || t > 1) return false;
  if (at) *at = p1 + r * t;
  return true;
}

// Only the points are tested, not the edges between them. An empty path is dropped as soon as
// there is another path.
std::vector<Path> RemoveInnerPaths(const std::vector<Path>& paths) {
  if (paths.size() == 1) return paths;
  std::vector<Path> out;
  for (size_t i = 0; i < paths.size(); ++i) {
    bool contained = false;
    for (size_t j = 0; j < paths.size() && !contained; ++j) {
      if (i == j) continue;
      bool all = true;  // an empty path counts as inside any polygon
      for (Vector2 p : paths[i])
        if (!PointInPolygon(p, paths[j])) {
          all = false;
          break;
        }
      contained = all;
    }
    if (!contained) out.push_back(paths[i]);
  }
  return out;
}

namespace {
Vector2 Normalized(Vector2 v) {
  float m = v.magnitude();
  // A near-zero vector gives zero, so in Outset a point whose two neighbours coincide stays where
  // it is.
  return m > 0.00001f ? v / m : Vector2{};
}
int CircularDistance(int x, int y, int n) {
  // The shorter way round the ring: with n = 10, indexes 1 and 9 are 2 apart, not 8.
  int d = std::abs(x - y);
  return std::min(d, n - d);
}
}  // namespace

Path Outset(const Path& q, float distance) {
  const int n = static_cast<int>(q.size());
  Path out(q.size());
  for (int k = 0; k < n; ++k) {
    Vector2 prev = q[static_cast<size_t>((k + n - 1) % n)];
    Vector2 next = q[static_cast<size_t>((k + n + 1) % n)];
    Vector2 t = Normalized(prev - next);
    // Points outwards for a counterclockwise path and inwards for a clockwise one. Corner (2,0) of
    // the square from (0,0) to (2,2), moved by 1.414, lands at about (3,-1), so its sides move out
    // by only 1.
    Vector2 m = Normalized({-t.y, t.x});
    out[static_cast<size_t>(k)] = q[static_cast<size_t>(k)] + m * distance;
  }
  return out;
}

Path ResolveIntersections(Path p) {
  // Each pass shortens the path, so the passes end.
  while (true) {
    const int n = static_cast<int>(p.size());
    if (n <= 0) break;
    // Indexes are gathered over the whole pass and removed afterwards, so they stay valid while
    // edges are compared.
    std::set<int> remove;
    bool found = false;
    for (int a = 0; a + 2 < n; ++a) {
      int a1 = (a + 1) % n;
      for (int b = a + 2; b < n; ++b) {
        int b1 = (b + 1) % n;
        // Edges that share a point meet there anyway and are not crossings.
        if (a1 == b1 || b == a1 || a == b || a == b1) continue;
        if (!SegmentsIntersect(p[static_cast<size_t>(a)], p[static_cast<size_t>(a1)], p[static_cast<size_t>(b)],
                               p[static_cast<size_t>(b1)]))
          continue;
        // d spans the loop from a1 to b, e the one from b1 round to a. With n = 10, a = 2 and b =
        // 5, d is 2 and e is 4, so points 3 and 5 go, and 4 between them. A longer loop loses its
        // ends here and is tested again in the next pass.
        int d = CircularDistance(b, a1, n);
        int e = CircularDistance(b1, a, n);
        if (e < d) {
          remove.insert(a);
          remove.insert(b1);
          if (e == 2) remove.insert((b1 + 1) % n);
        } else {
          remove.insert(a1);
          remove.insert(b);
          if (d == 2) remove.insert(a1 + 1);
        }
        found = true;
      }
    }
    if (!found) break;
    Path kept;
    for (int i = 0; i < n; ++i)
      if (!remove.count(i)) kept.push_back(p[static_cast<size_t>(i)]);
    p = std::move(kept);
  }
  return p;
}

}  // namespace OutlineGeometry
