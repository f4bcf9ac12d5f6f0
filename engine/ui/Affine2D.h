#pragma once
// The 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty) that takes interface geometry from
// an element's rectangle to screen pixels: the render module's Affine2D with the operations the
// interface needs. Canvases face their camera, so depth never mixes into x and y and the 2D part
// of a transform is all that matters.
#include <cmath>
#include <optional>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/RenderSystem.h"

namespace engine {

struct UiAffine : Affine2D {
  UiAffine() = default;
  UiAffine(const Affine2D& m) : Affine2D(m) {}  // NOLINT: the same map
  static UiAffine FromMatrix(const Matrix4x4& m) { return Affine2D::FromMatrix(m); }

  UiAffine operator*(const UiAffine& o) const { return Affine2D::operator*(o); }
  float determinant() const { return a * d - b * c; }
  /// Empty when the map flattens the plane (an element scaled to zero).
  std::optional<UiAffine> Inverse() const {
    float det = determinant();
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    float inv = 1.0f / det;
    Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return UiAffine(r);
  }
  /// No rotation, shear or mirroring.
  bool IsAxisAligned() const { return b == 0 && c == 0 && a > 0 && d > 0; }
  /// Pixels per unit, averaged over both axes (for rasterising text at the size it shows).
  float UniformScale() const { return std::sqrt(std::fabs(determinant())); }
  /// Bounding box of a rectangle's image.
  Rect MapRectBounds(const Rect& r) const {
    Vector2 p[4] = {Apply(r.min()), Apply({r.xMax(), r.y}), Apply(r.max()), Apply({r.x, r.yMax()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p) {
      x0 = std::fmin(x0, q.x);
      x1 = std::fmax(x1, q.x);
      y0 = std::fmin(y0, q.y);
      y1 = std::fmax(y1, q.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
  }
};

// The same operations as free functions on any Affine2D.
namespace affine {
inline float Determinant(const Affine2D& m) { return UiAffine(m).determinant(); }
inline std::optional<UiAffine> Inverse(const Affine2D& m) { return UiAffine(m).Inverse(); }
inline bool IsAxisAligned(const Affine2D& m) { return UiAffine(m).IsAxisAligned(); }
inline float UniformScale(const Affine2D& m) { return UiAffine(m).UniformScale(); }
inline Rect MapRectBounds(const Affine2D& m, const Rect& r) { return UiAffine(m).MapRectBounds(r); }
}  // namespace affine

}  // namespace engine
