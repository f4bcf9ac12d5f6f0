#pragma once
// An interface element that reports every press on it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

class TouchDetector : public engine::Behaviour, public engine::IPointerDownHandler {
  ENGINE_COMPONENT(TouchDetector)
 public:
  engine::Action OnTouch;

  void OnPointerDown(engine::PointerEventData& e) override;
};
