/*
 * Measures the children of a row or column and then places them, one axis at a time. The
 * horizontal input step collects the children, and each input step stores minimum, preferred and
 * flexible totals for its axis. The SetLayout step of that axis then shares out the group's real
 * size using those totals. Both steps read the same child list, so horizontal input has to run
 * before anything else, and each axis needs its input before its SetLayout.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

namespace {
float& Ax(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float At(Vector3 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

// Copies the settings only. The child list and totals start empty, because the source's pointers
// refer to its own children; the copy's first horizontal input step fills them.
LayoutGroup::LayoutGroup(const LayoutGroup& o)
    : Behaviour(o), ILayoutElement(o), ILayoutGroup(o), padding(o.padding), childAlignment(o.childAlignment) {}

void LayoutGroup::CollectChildren() {
  children_.clear();
  for (Transform* t : transform()->children()) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
    if (LayoutUtility::IgnoresLayout(rt)) continue;
    children_.push_back(rt);
  }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

// Turns the anchor into a fraction: 0 for left or top, 0.5 for centre, 1 for right or bottom.
// Anchor value 5 is column 2, row 1, giving 1.0 horizontally and 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // The anchors run in rows of three, top row first.
  const int a = static_cast<int>(childAlignment);
  const int column = a % 3, row = a / 3;
  return static_cast<float>(axis == 0 ? column : row) * 0.5f;
}

float LayoutGroup::RectSize(int axis) const {
  RectTransform* rt = rectTransform();
  if (!rt) return 0;
  return axis == 0 ? rt->rect().width : rt->rect().height;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding +
                   static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // Negative when the content is larger than the group; centre or end alignment then moves the
  // start back past the padding. With size 200, padding 10 on both sides and content 100, the
  // surplus is 80, so centring starts at 10 + 40 = 50.
  float surplus = RectSize(axis) - required;
  float start = static_cast<float>(axis == 0 ? padding.left : padding.top);
  return start + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale) {
  if (!child) return;
  const Vector2 topLeft{0, 1};
  // With both anchors on one point, sizeDelta is the child's size and anchoredPosition is measured
  // from the group's top-left corner; the code below relies on both.
  if (child->anchorMin() != topLeft || child->anchorMax() != topLeft) child->SetAnchors(topLeft, topLeft);
  Vector2 sd = child->sizeDelta();
  if (At(sd, axis) != size) {
    Ax(sd, axis) = size;
    child->SetSizeDelta(sd);
  }
  Vector2 ap = child->anchoredPosition();
  // `pos` is the child's near edge, but the position set is that of its pivot, hence the pivot
  // share of the scaled size. Vertical positions count downwards while y points up, so the sign
  // flips: pos 10, size 40, pivot y 0.5 and scale 1 give -30.
  float p = axis == 0 ? pos + size * child->pivot().x * scale : -pos - size * (1.0f - child->pivot().y) * scale;
  if (At(ap, axis) != p) {
    Ax(ap, axis) = p;
    child->SetAnchoredPosition(ap);
  }
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float scale) {
  if (!child) return;
  SetChildAlongAxis(child, axis, pos, At(child->sizeDelta(), axis), scale);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
  if (!controlSize) {
    // An uncontrolled child has equal minimum and preferred sizes, so shrinking the group does not
    // shrink its cell.
    min = At(child->sizeDelta(), axis);
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when `axis` runs across the group: height for a row, width for a column. Across, the
  // totals take the largest child; along, they add up.
  bool acrossAxis = isVertical != (axis == 1);
  for (RectTransform* child : children_) {
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (useScale) {
      float s = At(child->localScale(), axis);
      min *= s;
      preferred *= s;
      flexible *= s;
    }
    if (acrossAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop adds spacing after each child, one more than there are gaps. Three children of 50
  // with spacing 10 reach 180, and this brings them to 170.
  if (!acrossAxis && !children_.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  float size = RectSize(axis);
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = GetAlignmentOnAxis(axis);
  bool acrossAxis = isVertical != (axis == 1);
  float paddingOnAxis = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float innerSize = size - paddingOnAxis;

  if (acrossAxis) {
    for (RectTransform* child : children_) {
      float min, preferred, flexible;
      GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
      float scale = useScale ? At(child->localScale(), axis) : 1.0f;
      // A flexible child may grow to fill the inner size, others stop at their preferred size, and
      // none goes below its minimum. With inner size 100, minimum 20 and preferred 60, the result
      // is 60, or 100 if flexible. The inner max keeps the upper bound from falling below the
      // lower one, which std::clamp requires.
      float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
      float start = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(child, axis, start, required, scale);
      } else {
        // The child keeps its size and is aligned inside its cell: a child of 40 in a cell of 100,
        // centred, moves by 30.
        float offsetInCell = (required - At(child->sizeDelta(), axis)) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell, scale);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexibleMultiplier = 0;
  float surplus = size - totalPreferred_[axis];
  if (surplus > 0) {
    // With nothing flexible, the whole block is aligned in the spare room. Padding is subtracted
    // because the stored total includes it and GetStartOffset adds it again. Otherwise the room is
    // shared by weight: a surplus of 100 over weights 1 and 3 gives a multiplier of 25, so 25 and
    // 75.
    if (totalFlexible_[axis] == 0) pos = GetStartOffset(axis, totalPreferred_[axis] - paddingOnAxis);
    else if (totalFlexible_[axis] > 0) flexibleMultiplier = surplus / totalFlexible_[axis];
  }
  float minMaxLerp = 0;
  // How far the children grow from minimum towards preferred size. Totals of 100 and 200 in a
  // group of 150 give 0.5, so a child with minimum 20 and preferred 60 gets 40. Equal totals are
  // skipped to avoid dividing by zero.
  if (totalMin_[axis] != totalPreferred_[axis])
    minMaxLerp = Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));

  size_t n = children_.size();
  for (size_t k = 0; k < n; ++k) {
    RectTransform* child = children_[reverseArrangement ? n - 1 - k : k];
    float min, preferred, flexible;
    GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
    float scale = useScale ? At(child->localScale(), axis) : 1.0f;
    float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize, scale);
    } else {
      float offsetInCell = (childSize - At(child->sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell, scale);
    }
    // Advances by the scaled size, matching the scaled sizes summed in CalcAlongAxis.
    pos += childSize * scale + spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Refreshes the child list before measuring; the vertical input and both SetLayout steps reuse
  // it.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace engine
