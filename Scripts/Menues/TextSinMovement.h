#pragma once
// Slides a label that is too wide for its card to the left until its end shows, and back, with a
// rest between swings.
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

class TextSinMovement : public engine::Behaviour {
  ENGINE_COMPONENT(TextSinMovement)
 public:
  /// The rectangle that carries the label.
  engine::Ref<engine::RectTransform> textToMove;
  float intervalTime = 2;
  /// Radians of the swing per second.
  float moveSpeed = 1.2f;
  float currentIntervalTime = 0;
  float sinTvalue = 0;

  /// The width the card shows of the label. A label up to this wide stands still; a wider one
  /// swings by what it lacks, so the window and the swing never disagree.
  static constexpr float kShownWidth = 400;

  void ResetMove();
  /// One frame of `dt` seconds with the label's preferred width `p`.
  void Step(float dt, float p);

 protected:
  void Start() override;
  void Update() override;
};
