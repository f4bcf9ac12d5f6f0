/*
 * Moves a content rectangle behind a view through dragging, the wheel, scrollbars and inertia.
 * Handlers set the content's position, and LateUpdate then adds glide and spring-back, refreshes
 * the bars and reports changes. Limits are worked out in the view's local space from cached
 * bounds, so UpdateBounds has to run before CalculateOffset, and again after the content moves.
 * Scrollbar events come in through SetNormalizedPosition, while updates going back to the bars are
 * silent to avoid a loop.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

namespace {
float& Ax(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Critically damped spring towards `target` (the classic game-programming approximation).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor avoids dividing by zero when the smoothing time is zero.
  smoothTime = std::fmax(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Do not overshoot the target.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = (result - target) / dt;
  }
  return result;
}

// How far content pulled `overStretch` past its edge shows: less and less as it goes further.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // Approaches viewSize but never exceeds it: with a view of 100, a pull of 100 shows as (1 - 1 /
  // 1.55) * 100, about 35.
  return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretch);
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

Scrollbar* ScrollRect::horizontalScrollbar() const { return horizontalScrollbar_.get(); }
Scrollbar* ScrollRect::verticalScrollbar() const { return verticalScrollbar_.get(); }

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
  horizontalScrollbar_ = s;
  barsStale_ = true;  // show the current position on the new bar at the next frame
  // While disabled, nothing is subscribed; OnEnable does it later.
  if (isActiveAndEnabled()) Subscribe();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
  verticalScrollbar_ = s;
  barsStale_ = true;
  if (isActiveAndEnabled()) Subscribe();
}

// Old subscriptions go first, so a bar that was replaced no longer moves the content.
void ScrollRect::Subscribe() {
  horizontalSub_.reset();
  verticalSub_.reset();
  if (Scrollbar* h = horizontalScrollbar_.get())
    horizontalSub_ = h->onValueChanged.Subscribe([this](float v) { SetNormalizedPosition(v, 0); });
  if (Scrollbar* v = verticalScrollbar_.get())
    verticalSub_ = v->onValueChanged.Subscribe([this](float x) { SetNormalizedPosition(x, 1); });
}

void ScrollRect::OnEnable() {
  Subscribe();
  // Makes the next LateUpdate refresh the bars and record a new baseline without raising
  // onValueChanged.
  hasPrev_ = false;
}

void ScrollRect::OnDisable() {
  horizontalSub_.reset();
  verticalSub_.reset();
  // A drag cut short by disabling does not resume on its own; a new OnBeginDrag is needed.
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::UpdateBounds() const {
  RectTransform* view = viewRect();
  RectTransform* c = content.get();
  if (!view) return;
  Rect vr = view->rect();
  viewBounds_ = {vr.min(), vr.max()};
  if (!c) {
    contentBounds_ = viewBounds_;
    return;
  }
  Vector3 corners[4];
  // Going through world corners takes in the content's own rotation and scale; the box around all
  // four is what scrolls.
  c->GetWorldCorners(corners);
  Matrix4x4 toView = view->worldToLocalMatrix();
  Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 mx{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  for (Vector3 w : corners) {
    Vector2 p = toView.MultiplyPoint3x4(w).xy();
    mn = Vector2::Min(mn, p);
    mx = Vector2::Max(mx, p);
  }
  // Content smaller than the view is treated as filling it, placed by its pivot: a short list
  // cannot be scrolled, and it rests where its pivot says.
  Vector2 size = mx - mn, center = (mn + mx) * 0.5f;
  Vector2 viewSize = viewBounds_.size();
  Vector2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    float excess = At(viewSize, a) - At(size, a);
    // With a view of 0 to 200 and content of 80 to 200 whose pivot is 1, the excess is 80 and the
    // centre moves from 140 to 100, so the bounds become 0 to 200.
    if (excess > 0) {
      Ax(center, a) -= excess * (At(pivot, a) - 0.5f);
      Ax(size, a) = At(viewSize, a);
    }
  }
  contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Gives the correction that closes the gap left after moving the content by `delta`. With a view
// of 0 to 100 and content of -50 to 150, a delta of 70 puts the content at 20 to 220, so the
// offset is -20. UpdateBounds makes the content at least as large as the view, so both sides
// cannot gap at once.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal : !vertical) continue;
    float mn = At(contentBounds_.min, a) + At(delta, a);
    float mx = At(contentBounds_.max, a) + At(delta, a);
    float minOffset = At(viewBounds_.min, a) - mn;
    float maxOffset = At(viewBounds_.max, a) - mx;
    if (minOffset < -0.001f) Ax(offset, a) = minOffset;
    else if (maxOffset > 0.001f) Ax(offset, a) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 ap = c->anchoredPosition();
  // An axis that is switched off keeps its present value, whatever the caller asked for.
  if (!horizontal) p.x = ap.x;
  if (!vertical) p.y = ap.y;
  if (p != ap) {
    c->SetAnchoredPosition(p);
    UpdateBounds();
  }
}

// Zero means the lower or left edges meet, one the upper or right edges. With a view of 0 to 100
// and content of -50 to 150 the result is 50 / 100 = 0.5. Content that fits returns early, which
// also avoids dividing by zero.
float ScrollRect::NormalizedPosition(int axis) const {
  UpdateBounds();
  float contentSize = At(contentBounds_.size(), axis);
  float viewSize = At(viewBounds_.size(), axis);
  float viewMin = At(viewBounds_.min, axis), contentMin = At(contentBounds_.min, axis);
  if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
  return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
  // With 100 hidden and a value of 0.25, the content's lower edge belongs 25 below the view's; if
  // it is now 50 below, the content moves by 25.
  float wantedMin = At(viewBounds_.min, axis) - value * hidden;
  Vector3 lp = c->localPosition();
  float current = axis == 0 ? lp.x : lp.y;
  float moved = current + wantedMin - At(contentBounds_.min, axis);
  if (std::fabs(current - moved) > 0.01f) {
    (axis == 0 ? lp.x : lp.y) = moved;
    // Writing the local position directly relies on RectTransform to bring the anchored position
    // along.
    c->SetLocalPosition(lp);
    // Stops the glide on this axis, which would otherwise carry the content away from the
    // requested position.
    Ax(velocity_, axis) = 0;
    UpdateBounds();
  }
}

bool ScrollRect::LocalCursor(Vector2 screen, Vector2* local) const {
  return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), screen, local);
}

// Pressing on gliding content stops it, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  if (!LocalCursor(e.position, &pointerStartLocal_)) return;
  // Each drag step is measured from this start and not from the previous step, so rounding and
  // edge corrections do not build up.
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!LocalCursor(e.position, &local)) return;
  UpdateBounds();
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  // First pulls the content fully back to the edge; elastic movement then gives part of the
  // overshoot back. With a view of 100 and an offset of -20, RubberDelta is about -9.9, so the
  // content shows 9.9 past its edge.
  position += offset;
  if (movementType == MovementType::Elastic) {
    Vector2 viewSize = viewBounds_.size();
    for (int a = 0; a < 2; ++a)
      if (At(offset, a) != 0) Ax(position, a) -= RubberDelta(At(offset, a), At(viewSize, a));
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 delta{0, -e.scrollDelta};
  // The wheel drives the vertical axis unless only horizontal scrolling is enabled.
  if (horizontal && !vertical) delta = {e.scrollDelta, 0};
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Elastic content may be pushed past its edge here; LateUpdate springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (dt > 0) {
    // During a drag the pointer alone decides the position, so neither spring nor glide runs.
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
      Vector2 position = c->anchoredPosition();
      for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::Elastic && At(offset, a) != 0) {
          float speed = At(velocity_, a);
          float from = At(c->anchoredPosition(), a);
          Ax(position, a) = SmoothDamp(from, from + At(offset, a), speed, elasticity, dt);
          if (std::fabs(speed) < 1) speed = 0;
          Ax(velocity_, a) = speed;
        } else if (inertia) {
          // The rate is the fraction of speed kept per second, so the decay does not depend on
          // frame rate: at 0.25, half a second keeps half. Speeds below 1 snap to zero so that the
          // content comes to rest.
          float v = At(velocity_, a) * std::pow(decelerationRate, dt);
          if (std::fabs(v) < 1) v = 0;
          Ax(velocity_, a) = v;
          Ax(position, a) += v * dt;
        } else {
          Ax(velocity_, a) = 0;
        }
      }
      if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
      // Blends towards the measured speed, by 0.2 for a 0.02 second frame, so one uneven frame
      // does not set the release speed. Holding still before letting go lets it die down.
      velocity_ = Vector2::Lerp(velocity_, now, dt * 10.0f);
    }
  }
  bool changed = !hasPrev_ || c->anchoredPosition() != prevPosition_ || viewBounds_.min != prevViewBounds_.min ||
                 viewBounds_.max != prevViewBounds_.max || contentBounds_.min != prevContentBounds_.min ||
                 contentBounds_.max != prevContentBounds_.max;
  // A newly assigned bar is refreshed even when nothing moved, and without raising an event.
  if (changed || barsStale_) {
    UpdateScrollbars(offset);
    barsStale_ = false;
  }
  if (changed) {
    if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
    prevPosition_ = c->anchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
  }
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
  for (int a = 0; a < 2; ++a) {
    Scrollbar* bar = a == 0 ? horizontalScrollbar_.get() : verticalScrollbar_.get();
    if (!bar) continue;
    float contentSize = At(contentBounds_.size(), a);
    float viewSize = At(viewBounds_.size(), a);
    // The handle shrinks as content is pulled past its edge: a view of 100, content of 200 and
    // overshoot of 20 give 80 / 200 = 0.4.
    bar->SetSize(contentSize > 0 ? Mathf::Clamp01((viewSize - std::fabs(At(offset, a))) / contentSize) : 1.0f);
    // A notifying call would come back through SetNormalizedPosition and clear the velocity,
    // ending the glide.
    bar->SetValueWithoutNotify(NormalizedPosition(a));
  }
}

}  // namespace engine
