#pragma once
// The shared clock of the time-driven animations: one normalized time that counts durations from
// `timeOffset`, so that an author sets a length (or its inverse, a speed) and a phase, and the
// subclass only says what a given normalized time looks like.
#include "engine/core/Component.h"

class ConstantBehaviour : public engine::Behaviour {
 public:
  /// Seconds per unit of normalized time.
  float duration = 1;
  /// Kept equal to 1 / duration; another way to edit the same thing.
  float speed = 1;
  /// While authoring, an edit previews the property at `timeOffset`.
  bool modifyInEditMode = true;
  /// Start again from `timeOffset` whenever enabled.
  bool resetOnEnable = false;
  /// The normalized time at start and after each reset.
  float timeOffset = 0;

  void SetDuration(float nDuration);
  void SetSpeed(float nSpeed);
  /// Applies at once only while authoring; during play the next reset picks it up.
  void SetTimeOffset(float nTimeOffset);

  /// The current normalized time.
  float normalizedTime() const { return _time; }

  /// The authoring tool calls this after it changed the settings; at play time it does nothing.
  virtual void OnValidate();
  /// Shows the property at normalized time `nTime`.
  virtual void Process(float nTime) { (void)nTime; }

 protected:
  void Awake() override { ResetTime(); }
  void OnEnable() override;
  void Update() override;
  void ResetTime();

  float _time = 0;
};
