/*
 * Looks up a stage's main id, treating a null first level like none.
 */
#include "Scripts/CharacterInfo.h"

#include "engine/core/Log.h"

std::string CharacterInfo::SceneLevel::sceneName() const {
  if (levels.empty() || !levels[0]) {
    engine::Log::Error("A stage without levels has no main id");
    return {};
  }
  return levels[0]->id;
}
