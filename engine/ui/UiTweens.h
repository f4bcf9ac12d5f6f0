#pragma once
// Tween shortcuts for interface elements (the element is the target). Images and text labels
// are graphics; their colour and alpha tween alike.
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

namespace engine::Tweens {

namespace ui_detail {
inline float GraphicAlpha(const Graphic& g) { return g.color().a; }
inline void SetGraphicAlpha(Graphic& g, float a) { g.SetColor(g.color().WithAlpha(a)); }
inline float AnchoredX(const RectTransform& r) { return r.anchoredPosition().x; }
inline float AnchoredY(const RectTransform& r) { return r.anchoredPosition().y; }
inline void SetAnchoredX(RectTransform& r, float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); }
inline void SetAnchoredY(RectTransform& r, float y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); }
inline void SetNormalized(ScrollRect& s, Vector2 v) { s.SetNormalizedPosition(v); }
}  // namespace ui_detail

/// An image's or label's colour, alpha included.
inline Tween Tint(Graphic* graphic, Color to, float duration) {
  return Property<&Graphic::color, &Graphic::SetColor>(graphic, to, duration);
}
/// An image's or label's alpha alone.
inline Tween Fade(Graphic* graphic, float to, float duration) {
  return Property<&ui_detail::GraphicAlpha, &ui_detail::SetGraphicAlpha>(graphic, to, duration);
}
/// The alpha of a group and everything under it.
inline Tween Fade(CanvasGroup* group, float to, float duration) {
  return Property<&CanvasGroup::alpha, &CanvasGroup::SetAlpha>(group, to, duration);
}

/// Anchored position (and its x or y alone).
inline Tween AnchorPos(RectTransform* rect, Vector2 to, float duration, bool snapping = false) {
  return Property<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>(rect, to, duration)
      .SetSnapping(snapping);
}
inline Tween AnchorPosX(RectTransform* rect, float to, float duration, bool snapping = false) {
  return Property<&ui_detail::AnchoredX, &ui_detail::SetAnchoredX>(rect, to, duration).SetSnapping(snapping);
}
inline Tween AnchorPosY(RectTransform* rect, float to, float duration, bool snapping = false) {
  return Property<&ui_detail::AnchoredY, &ui_detail::SetAnchoredY>(rect, to, duration).SetSnapping(snapping);
}
inline Tween SizeDelta(RectTransform* rect, Vector2 to, float duration, bool snapping = false) {
  return Property<&RectTransform::sizeDelta, &RectTransform::SetSizeDelta>(rect, to, duration).SetSnapping(snapping);
}

/// A scroll view's normalized position (0..1 on each axis; 1 is the top on the vertical axis).
inline Tween NormalizedPos(ScrollRect* scroll, Vector2 to, float duration) {
  return Property<&ScrollRect::normalizedPosition, &ui_detail::SetNormalized>(scroll, to, duration);
}
inline Tween VerticalNormalizedPos(ScrollRect* scroll, float to, float duration) {
  return Property<&ScrollRect::verticalNormalizedPosition, &ScrollRect::SetVerticalNormalizedPosition>(scroll, to,
                                                                                                       duration);
}
inline Tween HorizontalNormalizedPos(ScrollRect* scroll, float to, float duration) {
  return Property<&ScrollRect::horizontalNormalizedPosition, &ScrollRect::SetHorizontalNormalizedPosition>(scroll, to,
                                                                                                           duration);
}
/// A scroll bar's value (its listeners hear every step, as when it is dragged).
inline Tween ScrollValue(Scrollbar* bar, float to, float duration) {
  return Property<&Scrollbar::value, &Scrollbar::SetValue>(bar, to, duration);
}

}  // namespace engine::Tweens
