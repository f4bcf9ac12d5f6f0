#pragma once
// Invites a child who has found nothing for a while to ask for a hint: the hint button breathes,
// bigger and with a glow, until it is used or something is found. The time counts from when the
// level is in play (the start dialogue closed) and from each find or hint.
#include "engine/core/Component.h"

namespace engine {
class Image;
}
class ObjectiveBar;
class SinScale;

class HintInvitation : public engine::Behaviour {
  ENGINE_COMPONENT(HintInvitation)
 public:
  /// Tells when the level is complete (nothing to invite to then).
  engine::Ref<ObjectiveBar> objectiveBar;
  /// The button's own gentle pulse, which gives way while the button breathes.
  engine::Ref<SinScale> restingPulse;
  /// A halo behind the button, shown as it breathes (optional).
  engine::Ref<engine::Image> glow;
  /// Seconds without a find or a hint before the button breathes; 0 or less: never.
  float idleSeconds = 30;
  float breathSeconds = 1.6f;
  /// The scale at the top of a breath.
  float peak = 1.22f;

  /// The level is in play: the idle time starts counting.
  void Arm();
  /// A find or a hint: the button rests and the idle time starts again.
  void Restart();
  bool breathing() const { return breathing_; }
  float idleTime() const { return idle_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void StartBreathing();
  void StopBreathing();
  bool armed_ = false;
  bool breathing_ = false;
  float idle_ = 0;
  float phase_ = 0;
};
