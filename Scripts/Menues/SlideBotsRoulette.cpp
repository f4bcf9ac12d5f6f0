#include "Scripts/Menues/SlideBotsRoulette.h"

#include <cmath>

#include "engine/ui/Selectable.h"

using namespace engine;

void SlideBotsRoulette::OnPointerDown(PointerEventData& e) { startPosition = e.position; }

void SlideBotsRoulette::OnBeginDrag(PointerEventData& e) { OnDrag(e); }

void SlideBotsRoulette::OnDrag(PointerEventData& e) {
  dragged = true;
  direction = e.position - startPosition;
}

void SlideBotsRoulette::OnPointerUp(PointerEventData& e) {
  if (!dragged) return;
  // The release position counts even when the last drag event came a frame earlier.
  direction = e.position - startPosition;
  dragged = false;
  if (std::fabs(direction.x) <= tolerance) return;
  Button* b = direction.x > 0 ? next.get() : previous.get();
  if (b) b->onClick.Invoke();
}
