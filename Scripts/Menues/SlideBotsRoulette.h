#pragma once
// The roulette's touch area: a sideways swipe longer than `tolerance` presses next or previous.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Button;
}

class SlideBotsRoulette : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IPointerUpHandler {
  ENGINE_COMPONENT(SlideBotsRoulette)
 public:
  engine::Ref<engine::Button> next;
  engine::Ref<engine::Button> previous;
  /// Screen pixels the finger must travel sideways.
  float tolerance = 80;
  engine::Vector2 direction;
  engine::Vector2 startPosition;
  bool dragged = false;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};
