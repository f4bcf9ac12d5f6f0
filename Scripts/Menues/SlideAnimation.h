#pragma once
// A panel that slides between its rest place and an off place measured in its own size.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class RectTransform;
}

class SlideAnimation : public engine::Behaviour {
  ENGINE_COMPONENT(SlideAnimation)
 public:
  /// The panel that moves; its own rectangle when left empty.
  engine::Ref<engine::RectTransform> target;
  float transitionTime = 0.25f;
  bool initializeHide = false;
  /// The off place, in units of the panel's width and height.
  engine::Vector2 direction;
  /// The rest place (anchored x, y), taken at creation.
  engine::Vector3 startPosition;

  void Show();
  void Hide();
  /// The off place as an anchored position.
  engine::Vector2 OffPosition() const;

 protected:
  void Awake() override;
};
