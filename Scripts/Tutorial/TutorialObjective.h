#pragma once
// One guided step of a tutorial. The sequencer starts it with Initialize and moves on when it
// raises OnComplete; a step must not complete inside its own Initialize (the sequencer listens only
// once Initialize has returned).
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class TutorialObjective : public engine::Behaviour {
  ENGINE_COMPONENT(TutorialObjective)
 public:
  engine::Action OnComplete;

  virtual void Initialize() {}

 protected:
  virtual void Complete() { OnComplete.Invoke(); }
};
