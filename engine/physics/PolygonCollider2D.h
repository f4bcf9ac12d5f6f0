#pragma once
// A collider of one or more closed paths in the object's local space (plus `offset`). Paths are
// combined even-odd: a path inside another is a hole in it.
//
// Until paths are set explicitly, the collider follows the sprite of the SpriteRenderer on its
// object: its paths are the sprite's traced outline (see SpriteOutline.h), mirrored like the
// renderer's flips, and they are traced again when the sprite or a flip changes. Reading the
// paths, or any query, brings them up to date first. Setting a path or the path count makes the
// paths the collider's own from then on.
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/SpriteOutline.h"

namespace engine {

class SpriteRenderer;

class PolygonCollider2D : public Collider2D {
  ENGINE_COMPONENT(PolygonCollider2D)
 public:
  using Path = std::vector<Vector2>;

  int pathCount() const;
  /// Grows with empty paths or drops the last ones.
  void SetPathCount(int count);
  /// A copy of path `index`; an index out of range logs an error and gives an empty path.
  Path GetPath(int index) const;
  /// Replaces path `index`; an index out of range logs an error and changes nothing.
  void SetPath(int index, Path points);
  /// Path 0.
  Path points() const { return pathCount() > 0 ? GetPath(0) : Path{}; }
  void SetPoints(Path points);
  int GetTotalPointCount() const;
  /// Replaces the paths with a sprite's outline (mirrored by the flips); the paths are then the
  /// collider's own.
  void CreateFromSprite(const SpritePtr& sprite, bool flipX = false, bool flipY = false);
  /// True while the paths follow the renderer's sprite.
  bool followsSprite() const { return followSprite_; }

  /// How outlines are traced from sprites.
  OutlineSettings outlineSettings;

 protected:
  void BuildWorldShape(const Matrix4x4& m, WorldShape2D& out) const override;
  void RefreshShape() const override;

 private:
  void SetFromOutline(const SpritePtr& sprite, bool flipX, bool flipY) const;

  mutable std::vector<Path> paths_;
  bool followSprite_ = true;
  mutable Ref<SpriteRenderer> renderer_;
  mutable const Sprite* tracedSprite_ = nullptr;
  mutable bool tracedFlipX_ = false, tracedFlipY_ = false;
  mutable bool traced_ = false;
};

}  // namespace engine
