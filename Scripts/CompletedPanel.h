#pragma once
// The end of a level: the side bars slide wholly off the screen, black bars slide in, the character
// element and the home and next buttons pop up one after the other, and the end dialogue opens.
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace engine {
class RectTransform;
}
class DialogueController;

class CompletedPanel : public engine::Behaviour {
  ENGINE_COMPONENT(CompletedPanel)
 public:
  bool hideNextButton = false;
  engine::AnimationCurve mcCurve = engine::AnimationCurve::EaseInOut();
  engine::Ref<engine::Transform> mcTransform;
  engine::Ref<engine::GameObject> homeButton;
  engine::Ref<engine::GameObject> nextButton;
  engine::Ref<DialogueController> dialogueController;
  engine::Ref<engine::RectTransform> leftBar;
  engine::Ref<engine::RectTransform> rightBar;
  engine::Ref<engine::RectTransform> blackLeftBar;
  engine::Ref<engine::RectTransform> blackRightBar;
  bool tutorialMode = false;
  engine::Vector2 blackLeftBarPos;
  engine::Vector2 blackRightBarPos;

  void Open();
  void GoHome();
  void NextLevel();

 protected:
  void Awake() override;
};
