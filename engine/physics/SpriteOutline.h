#pragma once
// Outlines of a sprite's opaque area, for polygon colliders.
//
// A pixel counts as solid when its alpha is above `alphaThreshold`. The boundary between solid and
// clear pixels is followed along pixel edges (diagonal neighbours are not joined), giving one
// closed path per outer outline and one per hole. Each path is then simplified (Douglas–Peucker:
// no point of the traced boundary lies further than `tolerance` pixels from the simplified path,
// the tolerance growing until the path has at most `maxPointsPerPath` points), and paths smaller
// than `minArea` pixels are dropped.
//
// Paths are in the sprite's local units (pivot at the origin, y up). Outer outlines run counter-
// clockwise and holes clockwise. Order: outer outlines by decreasing area, each followed by the
// holes that lie inside it (also by decreasing area).
#include <memory>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"

namespace engine {

struct OutlineSettings {
  float alphaThreshold = 0.1f;  // 0..1
  float tolerance = 1.0f;       // pixels
  int maxPointsPerPath = 48;
  float minArea = 4.0f;  // pixels²
  bool operator==(const OutlineSettings&) const = default;
};

struct SpriteOutline {
  std::vector<std::vector<Vector2>> paths;
  std::vector<bool> isHole;  // per path
};

namespace Outlines {
/// Traces the region (pixels, origin top-left) of a picture. Points are in pixels of the region
/// with the origin at its bottom-left corner, y up.
SpriteOutline TracePixels(const Bitmap& image, Rect region, const OutlineSettings& settings = {});
/// The outline of a sprite in its local units; traced once per sprite and settings, then shared.
/// A sprite without pixels gets its rectangle.
std::shared_ptr<const SpriteOutline> ForSprite(const SpritePtr& sprite, const OutlineSettings& settings = {});
/// Signed area (positive for counter-clockwise paths).
float SignedArea(const std::vector<Vector2>& path);
/// Number of outlines traced since start (the cache's misses; for tests).
int tracedCount();
}  // namespace Outlines

}  // namespace engine
