#pragma once
// Authoring aid: gives every time-driven animation on this object one duration, one time offset
// and one reset rule, so that they stay in step. It does nothing while the game plays.
#include <vector>

#include "Scripts/FakePakage/ConstantBehaviours/ConstantBehaviour.h"
#include "engine/core/Object.h"

class ConstantBehaviourSync : public engine::Behaviour {
  ENGINE_COMPONENT(ConstantBehaviourSync)
 public:
  bool syncDurationAndSpeed = true;
  float duration = 1;
  float speed = 1;
  bool syncTimeOffset = true;
  float timeOffset = 0;
  std::vector<engine::Ref<ConstantBehaviour>> constantBehaviours;
  bool resetOnEnable = true;

  void SetDuration(float nDuration);
  void SetSpeed(float nSpeed);

  /// The authoring tool calls this after it changed the settings; at play time it does nothing.
  void OnValidate();
  /// Gathers this object's animations and copies the settings onto them.
  void Sync();
};
