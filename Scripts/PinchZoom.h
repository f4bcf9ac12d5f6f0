#pragma once
// The arithmetic of a two-finger pinch on the main camera's orthographic size.
#include "engine/math/Vector.h"

class PinchZoom {
 public:
  bool startTouch = false;
  engine::Vector2 lastFinger0Pos;
  engine::Vector2 lastFinger1Pos;

  void Execute(float min, float max, float smoth);
  void Stop();
};
