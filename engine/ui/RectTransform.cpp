/*
 * Turns anchored values into a rectangle and a local position, and keeps the two in step both
 * ways. Setters change the anchored fields and call Recalculate, which writes the position and
 * hands a changed rectangle down to the children. In the other direction, OnTransformChanged reads
 * an outside move back into the anchored position. The syncing_ flag keeps the class's own writes
 * from being taken for such moves.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

// knownParent_ is left null rather than copied, so the copy's new parent sees it as not yet placed
// and lays it out in OnChildrenChanged.
RectTransform::RectTransform(const RectTransform& o)
    : Transform(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      anchoredPosition_(o.anchoredPosition_),
      sizeDelta_(o.sizeDelta_),
      pivot_(o.pivot_),
      rect_(o.rect_),
      knownLocal_(o.localPosition().xy()) {}

RectTransform::~RectTransform() = default;

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

// A missing or plain Transform parent gives a default Rect, so the layout code needs no separate
// case for roots.
Rect RectTransform::ParentRect() const {
  RectTransform* p = parentRect();
  return p ? p->rect_ : Rect{};
}

// The pivot picks the point between the anchors: with anchors 0 and 1, pivot 0.25 and a parent
// starting at -100 and 200 wide, x is -100 + 0.25 * 200 = -50.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
  Vector2 span = anchorMax_ - anchorMin_;
  return {pr.x + (anchorMin_.x + span.x * pivot_.x) * pr.width, pr.y + (anchorMin_.y + span.y * pivot_.y) * pr.height};
}

void RectTransform::ApplyLocalXY(Vector2 xy) {
  Vector3 lp = localPosition();
  // Recorded before the early return and the write, so a later OnTransformChanged compares against
  // the position the layout chose.
  knownLocal_ = xy;
  if (lp.x == xy.x && lp.y == xy.y) return;
  syncing_ = true;
  SetLocalPosition({xy.x, xy.y, lp.z});
  syncing_ = false;
}

void RectTransform::Recalculate() {
  Rect pr = ParentRect();
  Vector2 span = anchorMax_ - anchorMin_;
  // With anchors 0 and 1, a parent 200 wide and a sizeDelta of -20, the width is 180; a pivot of
  // 0.5 then puts the left edge at -90.
  Vector2 size{span.x * pr.width + sizeDelta_.x, span.y * pr.height + sizeDelta_.y};
  Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  Vector2 local = AnchorReference(pr) + anchoredPosition_;
  bool rectChanged = !(r == rect_);
  if (rectChanged || local != localPosition().xy()) ++changeCount_;
  // Must be stored before the loop below, because each child reads it through ParentRect. Children
  // are visited only if the rectangle changed, since a mere move carries them along.
  rect_ = r;
  knownParent_ = parent();
  ApplyLocalXY(local);
  if (rectChanged)
    for (Transform* c : children())
      if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->ParentRectChanged();
}

void RectTransform::ParentRectChanged() {
  knownParent_ = parent();
  Recalculate();
}

void RectTransform::OnTransformChanged() {
  if (syncing_) return;
  Vector2 lp = localPosition().xy();
  if (parent() != knownParent_) {
    // Moved under a new parent that did not adopt us itself: the local position is the truth.
    knownParent_ = parent();
    knownLocal_ = lp;
    // Solves Recalculate's position formula for the anchored position, so the call below lands on
    // the same spot while the size follows the new parent.
    anchoredPosition_ = lp - AnchorReference(ParentRect());
    Recalculate();
    return;
  }
  // No Recalculate is needed here: the size does not depend on the position, so the rectangle and
  // the children's placement stay valid.
  if (lp != knownLocal_) {
    // Someone moved this transform directly: follow with the anchored position.
    anchoredPosition_ += lp - knownLocal_;
    knownLocal_ = lp;
    ++changeCount_;
  }
}

void RectTransform::OnChildrenChanged() {
  // A child created or copied straight under us keeps its anchored values and is placed in our
  // rectangle now.
  for (Transform* c : children())
    if (auto* rc = dynamic_cast<RectTransform*>(c))
      if (rc->knownParent_ != this) rc->ParentRectChanged();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Recalculate();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Recalculate();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Recalculate();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  Recalculate();
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  anchoredPosition_ = v.xy();
  Vector3 lp = localPosition();
  if (lp.z != v.z) {
    syncing_ = true;
    SetLocalPosition({lp.x, lp.y, v.z});
    syncing_ = false;
  }
  Recalculate();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  Recalculate();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Recalculate();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}
// Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size 100 and position
// 0, going from -50 to -30 gives size 80 and position 10, so offsetMax is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
  Recalculate();
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
  Recalculate();
}

void RectTransform::GetLocalCorners(Vector3 c[4]) const {
  c[0] = {rect_.xMin(), rect_.yMin(), 0};
  c[1] = {rect_.xMin(), rect_.yMax(), 0};
  c[2] = {rect_.xMax(), rect_.yMax(), 0};
  c[3] = {rect_.xMax(), rect_.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 c[4]) const {
  GetLocalCorners(c);
  const Matrix4x4& m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) c[i] = m.MultiplyPoint3x4(c[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int a = static_cast<int>(axis);
  Rect pr = ParentRect();
  float parentSize = a == 0 ? pr.width : pr.height;
  float span = a == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
  (a == 0 ? sizeDelta_.x : sizeDelta_.y) = size - parentSize * span;
  Recalculate();
}

// The other axis is left alone. For the right edge with inset 10, size 40 and pivot 0.5, the
// position is -10 - 20 = -30, which puts the element's right side 10 inside the parent's.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  bool horizontal = edge == Edge::Left || edge == Edge::Right;
  bool fromMax = edge == Edge::Right || edge == Edge::Top;
  float anchor = fromMax ? 1.0f : 0.0f;
  if (horizontal) {
    anchorMin_.x = anchorMax_.x = anchor;
    sizeDelta_.x = size;
    anchoredPosition_.x = fromMax ? -inset - size * (1.0f - pivot_.x) : inset + size * pivot_.x;
  } else {
    anchorMin_.y = anchorMax_.y = anchor;
    sizeDelta_.y = size;
    anchoredPosition_.y = fromMax ? -inset - size * (1.0f - pivot_.y) : inset + size * pivot_.y;
  }
  Recalculate();
}

void RectTransform::ForceUpdateRectTransforms() {
  knownParent_ = parent();
  Recalculate();
}

}  // namespace engine
