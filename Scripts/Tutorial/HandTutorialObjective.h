#pragma once
// A step that lays a pulsing hand over a target (an interface element or a scene object) and
// passes the press on the hand to the target: to its button when it has one, otherwise to its
// touchable; the step ends right after the target's own action. A press on the target itself, past
// the hand, follows the step just as well: the hand goes and the step ends.
#include "Scripts/Tutorial/TutorialObjective.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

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
  /// Whether the step has ended since it last started.
  bool done() const { return done_; }

 protected:
  void Start() override;
  /// Ends the step once: the hand (if laid) goes, then OnComplete.
  void Complete() override;
  /// Where the hand goes on `t` (its world position, less its rectangle's centre with getCenter).
  engine::Vector2 PointOn(engine::GameObject* t) const;
  /// Makes a press on `control` (its button, else its touchable) end the step.
  void FollowPressesOn(engine::GameObject* control);
  /// The copy of the hand once laid down, else null.
  TutorialHand* laidHand() const;

 private:
  engine::Ref<engine::Component> touchable_;
  engine::NotCopied<std::vector<engine::Subscription>> follow_;
  bool done_ = false;
  bool laid_ = false;
};
