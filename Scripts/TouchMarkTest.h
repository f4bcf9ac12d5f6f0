#pragma once
// Development aid: this object jumps to every tap, so that touch positions can be seen.
#include "engine/core/Component.h"

class TouchMarkTest : public engine::Behaviour {
  ENGINE_COMPONENT(TouchMarkTest)
 public:
  /// Whether the marker exists in play; off, the object is switched off at start.
  bool active = false;

 protected:
  void Start() override;
  void Update() override;
};
