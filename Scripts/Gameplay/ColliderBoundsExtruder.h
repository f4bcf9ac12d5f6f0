#pragma once
// Enlarges the touch outline of a wanted object: drops holes, pushes every outline point outwards
// by a world distance and cuts away the small loops this creates.
#include <vector>

#include "Scripts/Gameplay/OutlineGeometry.h"
#include "engine/core/Component.h"

namespace engine {
class PolygonCollider2D;
}

class ColliderBoundsExtruder : public engine::Behaviour {
  ENGINE_COMPONENT(ColliderBoundsExtruder)
 public:
  engine::Ref<engine::PolygonCollider2D> pCollider;
  std::vector<OutlineGeometry::Path> allPaths;

  /// Enlarges every path by `offset` world units (`minSize` has no effect).
  void SetOutsetBound(float offset, float minSize);
  /// Removes self-intersections from every path of the collider.
  void Reorganize();

 private:
  void RemoveInnerPaths(engine::PolygonCollider2D* collider);
  void ResolveIntersections(int pathIndex);
  bool pathsSet_ = false;
};
