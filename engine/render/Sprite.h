#pragma once
// Sprites: a region of a texture with a pivot and a pixels-per-unit scale. Loaded once per file
// and shared (content assets are read-mostly; holders never free them).
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/platform/Platform.h"

namespace engine {

class Sprite {
 public:
  std::string name;
  TextureId texture = 0;
  std::shared_ptr<const Bitmap> pixels;  // the decoded picture (kept for outline tracing and hit tests)
  Rect rect;                             // region in the picture, pixels, origin top-left
  Vector2 pivot{0.5f, 0.5f};             // 0..1 within rect, origin bottom-left
  float pixelsPerUnit = 100.0f;
  Vector4 border;  // 9-slice borders in pixels (left, bottom, right, top)

  /// World size at scale 1.
  Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
