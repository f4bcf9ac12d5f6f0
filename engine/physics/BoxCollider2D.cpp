/*
 * Produces a rectangle as one four-corner path, carrying each corner through the matrix so that
 * rotation is kept.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 v) {
  size_ = v;
  sizeSet_ = true;
  ShapeChanged();
}

void BoxCollider2D::Awake() {
  // An explicit size wins over the sprite, offset included.
  if (sizeSet_) return;
  const SpriteRenderer* r = GetComponent<SpriteRenderer>();
  if (!r || !r->sprite) return;
  Rect local = r->localRect();
  size_ = local.size();
  // Also marks the new size_ as changed, through ShapeChanged().
  SetOffset(local.center());
}

void BoxCollider2D::BuildWorldShape(const Matrix4x4& m, WorldShape2D& out) const {
  Vector2 h = size_ * 0.5f, o = offset();
  // Corners go round the outline in order; swapping two would cross its edges.
  Vector2 corners[4] = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
  auto& path = out.paths.emplace_back();
  for (Vector2 c : corners) path.push_back(m.MultiplyPoint3x4({c.x, c.y, 0}).xy());
}

}  // namespace engine
