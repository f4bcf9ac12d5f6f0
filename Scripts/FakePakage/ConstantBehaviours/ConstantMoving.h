#pragma once
// Drifts the object along world right (or up) by a fixed step every frame, so its speed follows
// the frame rate.
#include "engine/core/Component.h"

class ConstantMoving : public engine::Behaviour {
  ENGINE_COMPONENT(ConstantMoving)
 public:
  /// World units per frame.
  float movingSpeed = 10;
  bool vertical = false;

 protected:
  void Update() override;
};
