#pragma once
// Pins its object to a corner or edge of the main camera's view, whatever the screen's shape.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class CameraCorner : public engine::Behaviour {
  ENGINE_COMPONENT(CameraCorner)
 public:
  enum class CornerSelect {
    UpLeft = 0,
    DownLeft = 1,
    UpRight = 2,
    DownRight = 3,
    Horizontal = 4,
    Vertical = 5,
    Center = 6
  };
  CornerSelect corner = CornerSelect::UpLeft;
  engine::Vector2 offset;

  void Adjust();

 protected:
  void Start() override { Adjust(); }
};
