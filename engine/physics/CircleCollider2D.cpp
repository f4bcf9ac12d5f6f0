/*
 * Produces a world circle from a local radius and offset, keeping it round under uneven scale.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  radiusSet_ = true;
  ShapeChanged();
}

void CircleCollider2D::Awake() {
  if (radiusSet_) return;
  const SpriteRenderer* r = GetComponent<SpriteRenderer>();
  if (!r || !r->sprite) return;
  Rect local = r->localRect();
  radius_ = std::max(local.width, local.height) * 0.5f;
  // Raises the shape version, which covers radius_ too.
  SetOffset(local.center());
}

void CircleCollider2D::BuildWorldShape(const Matrix4x4& m, WorldShape2D& out) const {
  Vector2 o = offset();
  out.circle = true;
  out.center = m.MultiplyPoint3x4({o.x, o.y, 0}).xy();
  // The length of a matrix column is the scale along that axis, whatever the rotation about z.
  float sx = std::hypot(m(0, 0), m(1, 0)), sy = std::hypot(m(0, 1), m(1, 1));
  // Radius 0.5 at scale (2, 3) gives 1.5.
  out.radius = std::fabs(radius_) * std::max(sx, sy);
}

}  // namespace engine
