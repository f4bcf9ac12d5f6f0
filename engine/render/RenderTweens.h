#pragma once
// Tween shortcuts for sprite renderers (the renderer is the target).
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace engine::Tweens {

namespace render_detail {
inline Color SpriteColor(const SpriteRenderer& r) { return r.color; }
inline void SetSpriteColor(SpriteRenderer& r, Color c) { r.color = c; }
inline float SpriteAlpha(const SpriteRenderer& r) { return r.color.a; }
inline void SetSpriteAlpha(SpriteRenderer& r, float a) { r.color.a = a; }
}  // namespace render_detail

/// The renderer's colour, alpha included.
inline Tween Tint(SpriteRenderer* renderer, Color to, float duration) {
  return Property<&render_detail::SpriteColor, &render_detail::SetSpriteColor>(renderer, to, duration);
}
/// The renderer's alpha alone.
inline Tween Fade(SpriteRenderer* renderer, float to, float duration) {
  return Property<&render_detail::SpriteAlpha, &render_detail::SetSpriteAlpha>(renderer, to, duration);
}

}  // namespace engine::Tweens
