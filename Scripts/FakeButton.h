#pragma once
// Makes a scene sprite behave like a button: a press released over its collider raises OnClick.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class FakeButton : public engine::Behaviour {
  ENGINE_COMPONENT(FakeButton)
 public:
  engine::Action OnClick;

 protected:
  void Update() override;

 private:
  bool pressedOver_ = false;
};
