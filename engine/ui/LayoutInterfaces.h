#pragma once
// What layout code asks of components. An element reports sizes (text labels, images, layout
// groups, LayoutElement); a controller sets sizes and positions (layout groups on their children,
// size fitters on their own rectangle).
//
// A layout pass runs per axis: first every element of a tree computes its horizontal input
// (children before parents), then controllers set widths (parents before children); then the same
// for the vertical axis, so a label can measure its height for the width it was given.
// Sizes below 0 mean "not set" (a LayoutElement with no preferred width, say).

namespace engine {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  /// Among several elements on one object, the highest priority that sets a value wins.
  virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

/// Sets its children's rectangles.
class ILayoutGroup : public ILayoutController {};
/// Sets its own rectangle.
class ILayoutSelfController : public ILayoutController {};

/// An element that asks its parent's layout group to leave it out.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
