#pragma once
// The end of a level is a celebration: the last find sets confetti falling across the screen with
// a short jingle, before the completion panel and its end dialogue; and while the panel waits, a
// calm loop plays instead of silence. The loop is music: it goes down under the voices and the
// music switch of the settings silences it (it does not even start then). It ends with the scene.
#include "Scripts/Audio/AudioConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ConfettiShower;
class Item;
class ObjectiveBar;

class CompletionCelebration : public engine::Behaviour {
  ENGINE_COMPONENT(CompletionCelebration)
 public:
  engine::Ref<ObjectiveBar> objectiveBar;
  engine::Ref<ConfettiShower> confetti;
  Varnock::Skelby::AudioConfigPtr jingleSfx;
  Varnock::Skelby::AudioConfigPtr calmLoop;
  /// Seconds from the completion to the calm loop: the fanfare of the opening panel comes first.
  float calmDelay = 2.2f;

  /// A find (the bar's OnFind): the last one sets the confetti falling.
  void Found(int score);
  /// Every objective has arrived (the bar's OnComplete): the calm loop follows the fanfare.
  void Completed();
  bool celebrated() const { return celebrated_; }

 protected:
  void OnDestroy() override;

 private:
  engine::Routine CalmAfterFanfare();
  bool celebrated_ = false;
  bool calmStarted_ = false;
};
