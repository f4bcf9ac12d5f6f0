#pragma once
// A scroll view: `content` moves inside `viewport` (its own rectangle when empty) when dragged,
// horizontally and/or vertically, and keeps gliding after release with inertia.
//
// The normalized position is 0..1 on each axis: horizontal 0 shows the content's left edge,
// vertical 0 its bottom edge (1 its top). Movement types: Elastic lets the content be pulled past
// its edges and springs it back; Clamped stops at the edges; Unrestricted never stops. Scroll bars,
// when set, show the position and size and scroll the view when they are moved.
// Switched off, the view neither drags nor glides, and its content stays where it is.
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Scrollbar;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  ENGINE_COMPONENT(ScrollRect)
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  /// The visible window; empty: this object's own rectangle.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Seconds the spring takes to bring pulled content back (Elastic).
  float elasticity = 0.1f;
  bool inertia = true;
  /// Share of the gliding speed left after one second.
  float decelerationRate = 0.135f;
  /// Content units per mouse-wheel step.
  float scrollSensitivity = 20.0f;
  /// Raised with the normalized position whenever the content moved.
  Event<Vector2> onValueChanged;

  Scrollbar* horizontalScrollbar() const;
  void SetHorizontalScrollbar(Scrollbar* s);
  Scrollbar* verticalScrollbar() const;
  void SetVerticalScrollbar(Scrollbar* s);

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds2 {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  void UpdateBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float v, int axis);
  void UpdateScrollbars(Vector2 offset);
  void Subscribe();
  bool LocalCursor(Vector2 screen, Vector2* local) const;

  Ref<Scrollbar> horizontalScrollbar_;
  Ref<Scrollbar> verticalScrollbar_;
  NotCopied<Subscription> horizontalSub_, verticalSub_;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 prevPosition_;
  Bounds2 prevContentBounds_, prevViewBounds_;
  bool hasPrev_ = false;
  bool barsStale_ = true;
  mutable Bounds2 viewBounds_, contentBounds_;
};

}  // namespace engine
