#pragma once
// The play interface's right side bar; it remembers its rectangle.
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

class RightBar : public engine::Behaviour {
  ENGINE_COMPONENT(RightBar)
 public:
  engine::Ref<engine::RectTransform> rect;
  void Show() {}
  void Hide() {}

 protected:
  void Awake() override;
};
