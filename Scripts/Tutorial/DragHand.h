#pragma once
// A looping hint that the picture can be dragged: it appears a moment after Show and goes away
// for good at the first press.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

class DragHand : public engine::Behaviour {
  ENGINE_COMPONENT(DragHand)
 public:
  engine::Ref<engine::GameObject> container;
  std::vector<engine::Ref<engine::Image>> images;
  bool completed = false;

  static constexpr float kShowDelay = 0.8f;
  static constexpr float kPulseSeconds = 0.8f;

  /// Only while this object is active and the player has not pressed yet.
  void Show();
  void Hide();

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Routine ShowAfterDelay();
};
