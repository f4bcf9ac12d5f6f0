#pragma once
// A step that lays a pulsing hand over a target (an interface element or a scene object) and
// passes the press on the hand to the target: to its button when it has one, otherwise to its
// touchable; the step ends right after the target's own action.
#include "engine/core/Component.h"
#include "Scripts/Tutorial/TutorialObjective.h"

namespace engine {
class Button;
}
class ITouckeable;
class TutorialHand;

class HandTutorialObjective : public TutorialObjective {
  ENGINE_COMPONENT(HandTutorialObjective)
 public:
  /// The template; replaced by its copy when the step starts.
  engine::Ref<TutorialHand> hand;
  engine::Ref<engine::GameObject> target;
  bool isRectObject = false;
  bool showCircle = false;
  bool showText = false;
  bool getCenter = false;
  /// Where the copy of the hand goes; empty: beside the template.
  engine::Ref<engine::Transform> handParent;
  engine::Ref<engine::Button> button;

  ITouckeable* touchable() const;
  void SetTarget(engine::GameObject* newTarget, bool isRect, bool center);
  void Initialize() override;

 protected:
  void Complete() override { TutorialObjective::Complete(); }

 private:
  engine::Ref<engine::Component> touchable_;
};
