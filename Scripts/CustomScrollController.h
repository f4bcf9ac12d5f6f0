#pragma once
// Brings a slot of the objective list into view when the list is scrolled away from it.
#include "engine/core/Component.h"

namespace engine {
class ScrollRect;
class RectTransform;
}  // namespace engine

class CustomScrollController : public engine::Behaviour {
  ENGINE_COMPONENT(CustomScrollController)
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> container;

  void ShowOnDisplay(engine::RectTransform* target);

 protected:
  void Start() override;
};
