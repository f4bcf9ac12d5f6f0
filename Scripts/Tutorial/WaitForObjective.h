#pragma once
// A step that waits until the player has collected an object: it ends when a found object
// arrives in its slot of the objective bar.
#include "Scripts/Tutorial/TutorialObjective.h"

class ObjectiveBar;

class WaitForObjective : public TutorialObjective {
  ENGINE_COMPONENT(WaitForObjective)
 public:
  engine::Ref<ObjectiveBar> bar;
  /// A backdrop, hidden at creation and when the step ends.
  engine::Ref<engine::GameObject> bg;

  void Initialize() override;

 protected:
  void Awake() override;
  void Start() override;
  void Complete() override;
};
