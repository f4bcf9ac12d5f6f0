#pragma once
// A 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty): how interface geometry goes from an
// element's rectangle to screen pixels. Interface canvases face the camera, so depth never mixes
// into x and y and the 2D part of the full matrix is all that matters.
#include <cmath>
#include <optional>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D FromMatrix(const Matrix4x4& m) { return {m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3)}; }
  static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  /// this ∘ o: apply o first.
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
  float determinant() const { return a * d - b * c; }
  /// Empty when the map flattens the plane (an element scaled to zero).
  std::optional<Affine2D> Inverse() const {
    float det = determinant();
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    float inv = 1.0f / det;
    Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  /// No rotation or shear, and no mirroring.
  bool IsAxisAligned() const { return b == 0 && c == 0 && a > 0 && d > 0; }
  /// Pixels per unit, averaged over both axes (for rasterising text at the size it shows).
  float UniformScale() const { return std::sqrt(std::fabs(determinant())); }
  /// Bounding box of a rectangle's image.
  Rect MapRectBounds(const Rect& r) const {
    Vector2 p0 = Apply(r.min()), p1 = Apply({r.xMax(), r.y}), p2 = Apply(r.max()), p3 = Apply({r.x, r.yMax()});
    float x0 = std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x));
    float x1 = std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x));
    float y0 = std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y));
    float y1 = std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y));
    return Rect::MinMax(x0, y0, x1, y1);
  }
};

}  // namespace engine
