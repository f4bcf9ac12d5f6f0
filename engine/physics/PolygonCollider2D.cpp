/*
 * Keeps a collider's local paths, traced from a sprite or set by hand, and turns them into world
 * space. The getters, SetPathCount, SetPath and SetPoints first call RefreshShape, which passes a
 * changed sprite or flip to SetFromOutline. Setters then clear followSprite_, after which
 * RefreshShape returns at once. BuildWorldShape reads paths_ as it finds them, so a refresh has to
 * come before it.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void PolygonCollider2D::RefreshShape() const {
  if (!followSprite_) return;
  if (!renderer_) renderer_ = GetComponent<SpriteRenderer>();
  const SpriteRenderer* r = renderer_.get();
  // Runs on every query: compare without copying the shared pointer.
  const Sprite* current = r ? r->sprite.get() : nullptr;
  bool fx = r && r->flipX, fy = r && r->flipY;
  if (traced_ && current == tracedSprite_ && fx == tracedFlipX_ && fy == tracedFlipY_) return;
  SetFromOutline(r ? r->sprite : nullptr, fx, fy);
}

void PolygonCollider2D::SetFromOutline(const SpritePtr& sprite, bool flipX, bool flipY) const {
  paths_.clear();
  if (sprite) {
    std::shared_ptr<const SpriteOutline> outline = Outlines::ForSprite(sprite, outlineSettings);
    // A copy, since the outline is shared through the cache and the mirroring must not reach other
    // colliders. isHole is left behind: even-odd filling finds the holes without it.
    paths_ = outline->paths;
    // A single mirror turns the winding over; reversing keeps outlines counter-clockwise.
    for (Path& p : paths_) {
      for (Vector2& v : p) v = {flipX ? -v.x : v.x, flipY ? -v.y : v.y};
      if (flipX != flipY) std::reverse(p.begin(), p.end());
    }
  }
  // A null sprite is recorded too, so an object with no renderer gets its empty shape once and not
  // on every query.
  tracedSprite_ = sprite.get();
  tracedFlipX_ = flipX;
  tracedFlipY_ = flipY;
  traced_ = true;
  ++shapeVersion_;
}

int PolygonCollider2D::pathCount() const {
  RefreshShape();
  return static_cast<int>(paths_.size());
}

void PolygonCollider2D::SetPathCount(int count) {
  // Refreshed while still following, so the paths that survive the resize are the sprite's current
  // ones.
  RefreshShape();
  followSprite_ = false;
  paths_.resize(static_cast<size_t>(std::max(0, count)));
  ShapeChanged();
}

PolygonCollider2D::Path PolygonCollider2D::GetPath(int index) const {
  RefreshShape();
  if (index < 0 || index >= static_cast<int>(paths_.size())) {
    Log::Error(Format("PolygonCollider2D on {0}: path {1} out of range (path count {2})", gameObject()->name, index,
                      paths_.size()));
    return {};
  }
  return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, Path points) {
  RefreshShape();
  if (index < 0 || index >= static_cast<int>(paths_.size())) {
    Log::Error(Format("PolygonCollider2D on {0}: cannot set path {1} (path count {2})", gameObject()->name, index,
                      paths_.size()));
    return;
  }
  // Reached only with a valid index: a rejected call leaves the collider following its sprite.
  followSprite_ = false;
  paths_[static_cast<size_t>(index)] = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::SetPoints(Path points) {
  RefreshShape();
  followSprite_ = false;
  if (paths_.empty()) paths_.emplace_back();
  paths_[0] = std::move(points);
  ShapeChanged();
}

int PolygonCollider2D::GetTotalPointCount() const {
  RefreshShape();
  size_t n = 0;
  for (const Path& p : paths_) n += p.size();
  return static_cast<int>(n);
}

void PolygonCollider2D::CreateFromSprite(const SpritePtr& sprite, bool flipX, bool flipY) {
  SetFromOutline(sprite, flipX, flipY);
  followSprite_ = false;
}

void PolygonCollider2D::BuildWorldShape(const Matrix4x4& m, WorldShape2D& out) const {
  Vector2 o = offset();
  out.paths.reserve(paths_.size());
  for (const Path& p : paths_) {
    auto& w = out.paths.emplace_back();
    w.reserve(p.size());
    // The offset is added before the matrix, so it turns and scales with the object: an offset of
    // 1 under a scale of 2 moves the shape 2 units.
    for (Vector2 v : p) w.push_back(m.MultiplyPoint3x4({v.x + o.x, v.y + o.y, 0}).xy());
  }
}

}  // namespace engine
