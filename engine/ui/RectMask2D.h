#pragma once
// Clips its object's graphics and everything below to its rectangle (less `padding`), on the
// screen and for hit tests: a point outside the mask finds nothing under it.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class RectTransform;

class RectMask2D : public Behaviour {
  ENGINE_COMPONENT(RectMask2D)
 public:
  /// Insets from the rectangle's edges: left, bottom, right, top.
  Vector4 padding;
  RectTransform* rectTransform() const;
};

}  // namespace engine
