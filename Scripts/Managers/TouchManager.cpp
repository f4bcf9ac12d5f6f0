/*
 * Each Update replaces the previous frame's touches and rebuilds their positions.
 */
#include "Scripts/Managers/TouchManager.h"

#include "engine/core/Services.h"

void TouchManager::Update() {
  touch = engine::Input::touches();
  positions.clear();
  for (const auto& t : touch) positions.push_back(t.position);
}
