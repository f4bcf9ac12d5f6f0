#pragma once
// Runs the steps found under a container one after another, in the order they stand in the
// hierarchy, and reports when the last one is done. There is no skipping and no way back.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class TutorialObjective;

class TutorialManager : public engine::Behaviour {
  ENGINE_COMPONENT(TutorialManager)
 public:
  engine::Action OnComplete;
  engine::Ref<engine::Transform> objectiveContainer;
  std::vector<engine::Ref<TutorialObjective>> objectives;
  int currentObjectiveIndex = -1;

  /// Collects the steps (inactive ones too) and starts the first; with none, nothing happens.
  void Initialize();

 private:
  void NextObjective();
  void Complete();
  engine::NotCopied<engine::Subscription> stepSubscription_;
};
