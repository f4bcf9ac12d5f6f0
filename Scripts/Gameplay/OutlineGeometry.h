#pragma once
// The geometry behind enlarged touch outlines: closed paths of 2D points (point k joins point
// (k + 1) mod n), pushed outwards and cleaned of the small loops that pushing creates.
#include <vector>

#include "engine/math/Vector.h"

namespace OutlineGeometry {

using Path = std::vector<engine::Vector2>;

/// Even-odd point-in-polygon test; an empty polygon contains nothing.
bool PointInPolygon(engine::Vector2 p, const Path& polygon);
/// Whether segments p1-p2 and p3-p4 intersect (end points included; parallel ones never do).
bool SegmentsIntersect(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3, engine::Vector2 p4,
                       engine::Vector2* at = nullptr);
/// Keeps every path that no other path contains entirely (a single path is always kept).
std::vector<Path> RemoveInnerPaths(const std::vector<Path>& paths);
/// Each point moved by `distance` along the right-hand normal of its neighbours' direction.
Path Outset(const Path& path, float distance);
/// Cuts off, at every crossing, the shorter loop it closes; repeats until no crossing is left.
Path ResolveIntersections(Path path);

}  // namespace OutlineGeometry
