#pragma once
// Development aid: shows whether the segments 0-1 and 2-3 of four points cross (log lines stand in
// for the editor's gizmos).
#include "engine/core/Component.h"

class CrossTester : public engine::Behaviour {
  ENGINE_COMPONENT(CrossTester)
 public:
  engine::Ref<engine::Transform> points[4];
  /// Whether the segments cross, and where (the tip of the 5-unit line drawn upwards from it).
  bool Test(engine::Vector2* at = nullptr) const;

 protected:
  void Update() override;

 private:
  int lastState_ = -1;
};
