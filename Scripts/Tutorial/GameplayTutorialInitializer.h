#pragma once
// Starts the first-level tutorial once, unless the player finished it before: a hint shakes a
// wanted object, the hand step is aimed at that object, and the steps run; at their end the
// preference "GameplayTutorialComplete" becomes 1.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

class CluesSystem;
class CompletedPanel;
class HandTutorialObjective;
class ObjectiveBar;
class TutorialManager;

class GameplayTutorialInitializer : public engine::Behaviour {
  ENGINE_COMPONENT(GameplayTutorialInitializer)
 public:
  engine::Ref<CluesSystem> cluesSystem;
  engine::Ref<TutorialManager> tutorialManager;
  engine::Ref<ObjectiveBar> objectiveBar;
  engine::Ref<HandTutorialObjective> handTutorial;
  engine::Ref<engine::GameObject> dragHand;
  engine::Ref<CompletedPanel> completedPanel;
  bool alreadyInitialize = false;

  static constexpr float kStartDelay = 1.0f;

  /// Only the first call has an effect.
  void Initialize();

 private:
  engine::Routine Begin();
  void Complete();
  engine::NotCopied<engine::Subscription> managerComplete_;
};
