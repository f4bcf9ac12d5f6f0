#pragma once
// A step that shows an arrow with a message and ends when the arrow has faded after a press.
#include "Scripts/Tutorial/TutorialObjective.h"

class TutorialArrow;

class ArrowObjective : public TutorialObjective {
  ENGINE_COMPONENT(ArrowObjective)
 public:
  engine::Ref<TutorialArrow> arrow;

  void Initialize() override;

 protected:
  void Awake() override;
  void Start() override;
  void Complete() override;

 private:
  engine::NotCopied<engine::Subscription> arrowClick_;
};
