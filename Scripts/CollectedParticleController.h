#pragma once
// A pool of particle effects that follow found objects on their flight to the objective bar.
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

class CollectedParticleController : public engine::Behaviour {
  ENGINE_COMPONENT(CollectedParticleController)
 public:
  engine::Ref<engine::GameObject> particleTemplate;
  /// Every effect made so far and the transform it follows, in the order they were made.
  std::vector<std::pair<engine::Ref<engine::ParticleSystem>, engine::Ref<engine::Transform>>> currentParticles;

  /// Shows an effect at `target` that follows it (a free one is reused).
  void Follow(engine::Transform* target);

 protected:
  void Update() override;
};
