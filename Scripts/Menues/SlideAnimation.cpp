/*
 * Tweens a panel between the anchored position it had at Awake and an off place derived from its
 * size.
 */
#include "Scripts/Menues/SlideAnimation.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

void SlideAnimation::Awake() {
  if (!target) target = dynamic_cast<RectTransform*>(transform());
  RectTransform* t = target.get();
  if (!t) return;
  // Recorded before the panel is moved off; otherwise Show would slide to the hidden place.
  startPosition = {t->anchoredPosition().x, t->anchoredPosition().y, 0};
  if (initializeHide) t->SetAnchoredPosition(OffPosition());
}

Vector2 SlideAnimation::OffPosition() const {
  RectTransform* t = target.get();
  if (!t) return {};
  // A panel 400 wide with direction (-1, 0) goes to x = -400; startPosition is not added.
  return {t->rect().width * direction.x, t->rect().height * direction.y};
}

void SlideAnimation::Show() {
  if (RectTransform* t = target.get()) Tweens::AnchorPos(t, {startPosition.x, startPosition.y}, transitionTime);
}

void SlideAnimation::Hide() {
  if (RectTransform* t = target.get()) Tweens::AnchorPos(t, OffPosition(), transitionTime);
}
