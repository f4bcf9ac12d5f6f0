/*
 * Turns a value and a size, both clamped to 0..1, into the handle's anchors, and drags of the
 * handle back into a value. A drag starts in OnBeginDrag, which notes where the handle was
 * grabbed, and each OnDrag ends in SetValue, so listeners hear of it as they do of a call from
 * code. The stored value stays unsnapped; value() snaps it on reading.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/ui/RectTransformUtility.h"

namespace engine {

float Scrollbar::Snapped(float v) const {
  v = Mathf::Clamp01(v);
  // Five steps turn 0.3 into round(1.2) / 4 = 0.25. A single step would divide by zero, so it
  // counts as continuous.
  if (numberOfSteps > 1)
    v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  return v;
}

float Scrollbar::value() const { return Snapped(value_); }

void Scrollbar::Set(float v, bool notify) {
  float before = value();
  value_ = Mathf::Clamp01(v);
  UpdateVisuals();
  // Snapped values are compared, so a small drag within one step raises nothing.
  if (notify && value() != before) onValueChanged.Invoke(value());
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
  size_ = Mathf::Clamp01(s);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handleRect.get();
  if (!h) return;
  int a = axis();
  float start = value() * (1.0f - size_);
  // Value 0.25 with size 0.2 gives start 0.2; reversed, the handle covers 0.6 to 0.8.
  if (reverseValue()) start = 1.0f - start - size_;
  Vector2 mn = h->anchorMin(), mx = h->anchorMax();
  if (a == 0) {
    mn = {start, 0};
    mx = {start + size_, 1};
  } else {
    mn = {0, start};
    mx = {1, start + size_};
  }
  if (mn != h->anchorMin() || mx != h->anchorMax()) h->SetAnchors(mn, mx);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  draggingHandle_ = false;
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  draggingHandle_ = false;
  RectTransform* h = handleRect.get();
  if (!IsActive() || !IsInteractable() || !h) return;
  grabOffset_ = {};
  Vector2 local;
  // A press on the track outside the handle leaves the offset at zero, so the handle's centre
  // jumps to the pointer.
  if (RectTransformUtility::RectangleContainsScreenPoint(h, e.pressPosition) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.pressPosition, &local))
    grabOffset_ = local - h->rect().center();
  draggingHandle_ = true;
  OnDrag(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
  RectTransform* h = handleRect.get();
  if (!draggingHandle_ || !h || !IsActive() || !IsInteractable()) return;
  auto* track = dynamic_cast<RectTransform*>(h->parent());
  if (!track) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, e.position, &local)) return;
  Rect r = track->rect();
  // Half of the handle's anchored length is taken off its centre. On a track of 100 with size 0.2
  // and no sizeDelta, a centre at 50 gives 40, and 40 / 80 is 0.5.
  Vector2 handleCorner = local - grabOffset_ - r.min() - (h->rect().size() - h->sizeDelta()) * 0.5f;
  int a = axis();
  float trackLength = (a == 0 ? r.width : r.height) * (1.0f - size_);
  if (trackLength <= 0) return;
  float pos = (a == 0 ? handleCorner.x : handleCorner.y) / trackLength;
  SetValue(reverseValue() ? 1.0f - pos : pos);
}

}  // namespace engine
