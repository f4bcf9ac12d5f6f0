#pragma once
// 2D physics queries against the colliders of the running engine.
//
// Order of the hits that RaycastAll returns (and of OverlapPointAll):
//   1. distance along the ray, nearest first (a collider containing the ray's start is hit at
//      distance 0);
//   2. at equal distance (always so for a point test or a zero direction), front to back as the
//      world is drawn for a camera looking along +z: smaller world z of the collider's object
//      first, then, at equal z, the object later in the hierarchy first (it is drawn on top);
//   3. several colliders on one object: in the order they were added.
// The order is deterministic: the same scene and query give the same list.
#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Collider2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // valid during the current frame
  Vector2 point;                   // where the ray enters the shape (its start when inside)
  Vector2 normal;                  // surface normal there; against the ray for hits from inside
  float distance = 0;              // along the ray, world units
  float fraction = 0;              // distance / the query's distance (0 for an unbounded ray)
  Transform* transform() const;
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  /// Every collider the ray from `origin` along `direction` meets within `distance`, in the order
  /// above. A zero `direction` (or a zero distance) tests the point `origin` alone: it returns
  /// every collider containing it. Only objects whose layer bit is in `layerMask` are tested.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                              int layerMask = AllLayers);
  /// The first hit of RaycastAll, or an empty hit.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity, int layerMask = AllLayers);
  /// The first collider containing the point (same order as above), or null.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = AllLayers);
  /// Colliders taking part in queries now.
  static int colliderCount();
};

}  // namespace engine
