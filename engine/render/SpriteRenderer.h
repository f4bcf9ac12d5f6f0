#pragma once
// Draws one sprite at its object's transform. The sprite's pivot sits at the object's origin;
// flips mirror the picture about that origin (bounds mirror with it).
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
  ENGINE_COMPONENT(SpriteRenderer)
 public:
  SpritePtr sprite;
  Color color = Color::white();  // multiplied with the picture; alpha included
  bool flipX = false;
  bool flipY = false;

  /// World bounds: the axis-aligned box around the transformed sprite quad. With no sprite, a
  /// zero-size box at the object's position.
  Bounds bounds() const override;
  /// The sprite's rectangle in the object's local space, flips applied.
  Rect localRect() const;

  bool Render(const RenderContext& ctx) const override;
};

}  // namespace engine
