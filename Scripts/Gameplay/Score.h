#pragma once
// The score label: the current count and "/" with the number of objectives.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class Score : public engine::Behaviour {
  ENGINE_COMPONENT(Score)
 public:
  engine::Ref<engine::Text> targetScoreText;
  engine::Ref<engine::Text> currentScoreText;

  void Initialize(int max, int current);
  void SetCurrent(int current);
};
