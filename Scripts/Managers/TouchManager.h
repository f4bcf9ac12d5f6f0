/*
 * Keeps two parallel lists that Update refills together: entry i of positions is the screen
 * position of entry i of touch.
 */
#pragma once
// Publishes this frame's touches and their screen positions.
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Platform.h"

class TouchManager : public engine::Behaviour {
  ENGINE_COMPONENT(TouchManager)
 public:
  std::vector<engine::Touch> touch;
  std::vector<engine::Vector2> positions;

  const std::vector<engine::Vector2>& GetPositions() const { return positions; }

 protected:
  void Update() override;
};
