/*
 * Grows a polygon collider's outline in three steps: inner paths are dropped, the remaining ones
 * are pushed outwards, and the self-crossings this causes are resolved. The geometry itself is
 * done by OutlineGeometry; the code here moves paths between it and the collider.
 */
#include "Scripts/Gameplay/ColliderBoundsExtruder.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"

using namespace engine;

void ColliderBoundsExtruder::RemoveInnerPaths(PolygonCollider2D* collider) {
  // A single path has no other path to lie inside, so the collider is left untouched.
  if (collider->pathCount() == 1) return;
  std::vector<OutlineGeometry::Path> paths;
  paths.reserve(static_cast<size_t>(collider->pathCount()));
  for (int i = 0; i < collider->pathCount(); ++i) paths.push_back(collider->GetPath(i));
  auto kept = OutlineGeometry::RemoveInnerPaths(paths);
  collider->SetPathCount(static_cast<int>(kept.size()));
  for (size_t i = 0; i < kept.size(); ++i) collider->SetPath(static_cast<int>(i), kept[i]);
}

// Starts from the collider's present paths, so a second call grows the outline already enlarged by
// the first.
void ColliderBoundsExtruder::SetOutsetBound(float offset, float /*minSize*/) {
  if (!pathsSet_) pCollider = GetComponent<PolygonCollider2D>();
  PolygonCollider2D* collider = pCollider.get();
  if (!collider) {
    Log::Error("ColliderBoundsExtruder on " + gameObject()->name + " has no polygon collider");
    return;
  }
  RemoveInnerPaths(collider);
  allPaths.clear();
  for (int i = 0; i < collider->pathCount(); ++i) allPaths.push_back(collider->GetPath(i));
  pathsSet_ = true;
  // Local points are divided by the x scale, so the world distance stays `offset`.
  float sx = std::fabs(transform()->localScale().x);
  if (sx < 1e-6f) return;  // a flattened object has no outline to grow
  // allPaths holds copies taken before the growth, so Reorganize, which rewrites the collider's
  // paths on every pass, does not alter the input of later passes. At x scale 0.5 an offset of 0.1
  // becomes 0.2 local units.
  for (size_t j = 0; j < allPaths.size(); ++j) {
    collider->SetPath(static_cast<int>(j), OutlineGeometry::Outset(allPaths[j], offset / sx));
    Reorganize();
  }
}

void ColliderBoundsExtruder::Reorganize() {
  PolygonCollider2D* collider = pCollider.get();
  if (!collider) return;
  for (int i = 0; i < collider->pathCount(); ++i) ResolveIntersections(i);
}

void ColliderBoundsExtruder::ResolveIntersections(int pathIndex) {
  // Relies on Reorganize having checked that the collider exists.
  PolygonCollider2D* collider = pCollider.get();
  collider->SetPath(pathIndex, OutlineGeometry::ResolveIntersections(collider->GetPath(pathIndex)));
}
