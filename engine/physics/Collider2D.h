#pragma once
// Base of the 2D colliders. A collider takes part in the physics queries while it is enabled and
// its object is active in a running scene; adding, removing (Destroy / DestroyImmediate),
// disabling or deactivating one takes effect at once, and a collider waiting for its deferred
// destruction no longer counts.
//
// Each collider keeps its shape in world space together with the transform it was computed for,
// and rebuilds it only when the transform or the shape changed, so a query first tests cached
// world boxes and runs the exact test only on the few colliders whose box holds the point or ray.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

/// A world-space shape: closed polygon paths (combined even-odd: a path inside another is a
/// hole), or one circle.
struct WorldShape2D {
  std::vector<std::vector<Vector2>> paths;
  bool circle = false;
  Vector2 center;
  float radius = 0;
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;  // bounds

  bool Contains(Vector2 p) const;
  /// First crossing of the segment origin + t·dir, t in [0, maxT], with the shape's outline;
  /// false when none. `normal` faces against dir.
  bool FirstCrossing(Vector2 origin, Vector2 dir, float maxT, float& t, Vector2& normal) const;
  void ComputeBounds();
};

class Collider2D : public Behaviour {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D& other);
  ~Collider2D() override;

  /// Shift of the shape in the object's local space.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 v);
  /// Kept for authors; queries treat triggers like any other collider.
  bool isTrigger = false;

  /// World-space axis-aligned bounds (z extent 0, at the object's z).
  Bounds bounds() const;
  /// True when the world point lies inside the collider's shape.
  bool OverlapPoint(Vector2 worldPoint) const;

  /// Takes part in queries now (enabled, active, not waiting for destruction).
  bool participating() const;
  /// The world shape, rebuilt first if the transform or the shape changed.
  const WorldShape2D& worldShape() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  /// Call whenever the local shape changes.
  void ShapeChanged() { ++shapeVersion_; }
  /// Derived colliders write their shape in world space for the object's matrix.
  virtual void BuildWorldShape(const Matrix4x4& localToWorld, WorldShape2D& out) const = 0;
  /// Lets a collider update a shape that follows something else (a sprite) before it is read.
  virtual void RefreshShape() const {}
  mutable uint64_t shapeVersion_ = 1;

 private:
  friend class PhysicsWorld2D;
  Vector2 offset_;
  mutable WorldShape2D shape_;
  mutable Matrix4x4 builtFor_;
  mutable uint64_t builtVersion_ = 0;
  int worldIndex_ = -1;  // slot in the physics world's list, -1 when not registered
};

}  // namespace engine
