#pragma once
// A scroll bar: a handle inside a track whose position is `value` (0..1) and whose length is
// `size` (the visible share of the content). Dragging the handle changes the value; setting the
// value moves the handle and raises onValueChanged (a ScrollRect listens and scrolls).
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
  ENGINE_COMPONENT(Scrollbar)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  /// The handle; its parent is the track it moves in.
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  /// 0: continuous; otherwise the value snaps to this many evenly spaced steps.
  int numberOfSteps = 0;
  Event<float> onValueChanged;

  float value() const;
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float s);
  /// 0 for horizontal directions, 1 for vertical.
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reverseValue() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  float Snapped(float v) const;

  float value_ = 0;
  float size_ = 0.2f;
  Vector2 grabOffset_;
  bool draggingHandle_ = false;
};

}  // namespace engine
