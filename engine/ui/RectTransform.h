#pragma once
// The placement of an interface element: a rectangle anchored to its parent's rectangle.
//
// The element's rectangle is found from its parent's: the anchors are fractions of the parent's
// rectangle (min and max corner), `sizeDelta` is how much larger the element is than the span
// between its anchors, `pivot` is the point (fractions of the element's own rectangle) that
// `anchoredPosition` places relative to the anchors. The base Transform's local position always
// holds the result, so world positions of elements are valid at once, between layout passes too:
// changing a parent's size moves and resizes its children immediately. Setting the local position
// directly (or reparenting) updates `anchoredPosition` to match.
//
// Create interface objects with `GameObject::Create<RectTransform>(name, parent)`.
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class RectTransform : public Transform {
  ENGINE_COMPONENT(RectTransform)
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform() = default;
  RectTransform(const RectTransform& other);
  ~RectTransform() override;

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  /// Both anchors at once (one recalculation).
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v);
  /// The anchored position with the local z.
  Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
  void SetAnchoredPosition3D(Vector3 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  /// The lower-left corner relative to the lower-left anchor, and the upper-right corner relative
  /// to the upper-right anchor.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);

  /// The rectangle in local coordinates (the pivot is the origin).
  Rect rect() const { return rect_; }
  /// Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 corners[4]) const;
  void GetWorldCorners(Vector3 corners[4]) const;

  /// Sets the size along one axis keeping the anchors (sizeDelta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Anchors the element to one parent edge, `inset` from it, with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  /// Recomputes the placement from the parent's current rectangle (normally automatic).
  void ForceUpdateRectTransforms();

  /// Number of times this rectangle's size or position within its parent changed (layout code
  /// uses it to tell whether anything moved).
  uint64_t changeCount() const { return changeCount_; }

 protected:
  void OnTransformChanged() override;
  void OnChildrenChanged() override;

 private:
  RectTransform* parentRect() const;
  Rect ParentRect() const;
  // Recomputes rect_ and the local position from the anchored values (keeping anchoredPosition),
  // then updates children whose parent rectangle changed.
  void Recalculate();
  // The point in the parent's space that anchoredPosition is measured from.
  Vector2 AnchorReference(const Rect& parentRect) const;
  void ApplyLocalXY(Vector2 xy);
  void ParentRectChanged();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 pivot_{0.5f, 0.5f};
  Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
  // What this transform last knew of its parent and local position, to tell its own moves
  // (which update anchoredPosition) from an ancestor's.
  const Transform* knownParent_ = nullptr;
  Vector2 knownLocal_;
  bool syncing_ = false;
  uint64_t changeCount_ = 0;
};

}  // namespace engine
