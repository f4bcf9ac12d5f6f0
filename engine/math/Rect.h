/*
 * Gives 2D rectangles and 3D bounds the same min/max view over different storage: a corner plus
 * size, and a centre plus half size. Their edge rules differ, since Rect treats touching as apart
 * while Bounds counts it as meeting. Rect does not reorder swapped corners, so a negative width or
 * height is kept and such a Rect contains no point.
 */
#pragma once
// Axis-aligned 2D rectangle (x, y is the minimum corner) and 3D bounds (centre and extents).
#include "engine/math/Vector.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 size() const { return {width, height}; }
  // Minimum edges are inside and maximum edges outside, so of two tiles meeting at x = 10 only the
  // right one holds that x.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool Overlaps(const Rect& o) const { return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax(); }
  constexpr bool operator==(const Rect&) const = default;
};

struct Bounds {
  Vector3 center;
  Vector3 extents;
  constexpr Bounds() = default;
  // Takes the full size but stores half: size 4 gives extents 2.
  constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(Vector3 mn, Vector3 mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }
  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  // Grows from the current box, so a default Bounds keeps the origin inside.
  void Encapsulate(Vector3 p) { *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  constexpr bool Intersects2D(const Bounds& o) const {
    return min().x <= o.max().x && max().x >= o.min().x && min().y <= o.max().y && max().y >= o.min().y;
  }
};

}  // namespace engine
