/*
 * Scrolls a list with a short tween until a target outside the viewport comes into view.
 */
#include "Scripts/CustomScrollController.h"

#include "engine/core/Wiring.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

void CustomScrollController::Start() { WIRING_REQUIRE(scrollRect); }

void CustomScrollController::ShowOnDisplay(RectTransform* target) {
  if (!WIRED(scrollRect)) return;
  ScrollRect* scroll = scrollRect.get();
  if (!scroll->enabled() || !target) return;
  // Both tests without a camera: the slot's world point against the viewport's world rectangle.
  Vector2 p = RectTransformUtility::WorldToScreenPoint(nullptr, target->position());
  // Without a viewport of its own, the scroll view's own rectangle serves as the visible area.
  RectTransform* viewport = scroll->viewport ? scroll->viewport.get()
                                             : dynamic_cast<RectTransform*>(scroll->transform());
  if (!RectTransformUtility::RectangleContainsScreenPoint(viewport, p, nullptr)) {
    float h = container ? container->rect().height : 0.0f;
    // A missing or zero-height container would mean dividing by zero below, so no scrolling
    // happens then.
    if (h != 0) {
      // For h = 1000, a target at y = -495 gives (-0.495 + 0.94) / 0.89 = 0.5, and one at y = -50
      // gives 1.
      float to = (target->anchoredPosition().y / h + 1.0f - 0.06f) / 0.89f;
      // The tween runs on after this call, so its callbacks check a Ref instead of trusting the
      // raw pointer.
      Ref<ScrollRect> ref(scroll);
      Tweens::To([ref] { return ref ? ref->verticalNormalizedPosition() : 0.0f; },
                 [ref](float v) {
                   if (ref) ref->SetVerticalNormalizedPosition(v);
                 },
                 to, 0.2f)
          .SetTarget(scroll);
    }
  }
  Canvas::ForceUpdateCanvases();
}
