#pragma once
// A pulsing hand (with an optional ring and message) laid over a target; pressing it runs OnClick.
// Hand steps copy a template of it, so each step owns its own hand.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class TutorialHand : public engine::Behaviour {
  ENGINE_COMPONENT(TutorialHand)
 public:
  engine::Action OnClick;
  engine::Ref<engine::RectTransform> markContainer;
  engine::Ref<engine::Image> circle;
  engine::Ref<engine::GameObject> hand;
  engine::Ref<engine::Text> text;
  /// The hand's own button; its press runs PressButton. Wired when each copy wakes, since a
  /// copied button starts without listeners.
  engine::Ref<engine::Button> pressButton;

  static constexpr const char* kTweenId = "Hand Anim";

  void TouchThis(engine::Vector2 pos, bool showCircle, bool showText);
  /// Moves the ring and hand to a new world position (a target that moved), nothing else.
  void Place(engine::Vector2 pos);
  void Hide();
  /// The action of the hand's own button.
  void PressButton();

 protected:
  void Awake() override;

 private:
  engine::NotCopied<engine::Subscription> pressSubscription_;
};
