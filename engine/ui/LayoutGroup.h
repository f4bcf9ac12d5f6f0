#pragma once
// Layout groups place their active children (those not ignoring layout) in a row or a column.
//
// Along the group's axis children follow each other with `spacing` between them; across it each
// child fills the inner height (or width) or keeps its own, aligned by `childAlignment`. With
// childControlWidth/Height the group sets the children's sizes from their layout sizes (minimum,
// preferred, flexible; extra room goes to flexible children, which childForceExpand makes of every
// child); without it children keep their own sizes and are only positioned. The group itself
// reports the sum of its children's sizes plus padding, so a ContentSizeFitter can size it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
  /// The children this group lays out (collected by the last layout pass).
  const std::vector<RectTransform*>& rectChildren() const { return children_; }

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup& o);
  void CollectChildren();
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float GetAlignmentOnAxis(int axis) const;
  /// Where a block of this size (padding excluded) starts, by alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  /// Anchors the child at the group's top-left and sets its position (and size, if given) on `axis`.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size, float scale);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float scale);
  float RectSize(int axis) const;

  std::vector<RectTransform*> children_;
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  /// Use the children's local scale when sizing and placing them.
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  /// Place the children last to first.
  bool reverseArrangement = false;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                     float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(HorizontalLayoutGroup)
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(VerticalLayoutGroup)
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace engine
