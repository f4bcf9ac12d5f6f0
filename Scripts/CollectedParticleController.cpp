/*
 * Keeps a growing pool of particle effects: Follow picks or makes an effect and pairs it with a
 * target, and Update moves each paired effect to its target's position.
 */
#include "Scripts/CollectedParticleController.h"

#include "Scripts/Gameplay/FlightLayer.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

void CollectedParticleController::Follow(Transform* target) {
  ParticleSystem* effect = nullptr;
  for (auto& [ps, followed] : currentParticles) {
    // An effect is free only when its target is gone or inactive and it has stopped playing, so
    // one still playing is not pulled away to a new object.
    bool followedInactive = !followed || !followed->gameObject()->activeInHierarchy();
    if (ps && followedInactive && !ps->isPlaying()) {
      effect = ps.get();
      followed = target;
      break;
    }
  }
  if (!effect) {
    if (!particleTemplate) {
      Log::Error("CollectedParticleController: no particle template");
      return;
    }
    GameObject* copy = Instantiate(particleTemplate.get(), transform());
    effect = copy ? copy->GetComponentInChildren<ParticleSystem>(true) : nullptr;
    if (!effect) {
      Log::Error("CollectedParticleController: the particle template has no particle effect");
      return;
    }
    copy->SetActive(true);
    FlightLayer::Lift(copy);  // the sparkles go with the found object, above everything
    currentParticles.emplace_back(effect, target);
  }
  // Placed before Play, so that the effect does not start at its old spot.
  effect->transform()->SetPosition(target->position());
  effect->Play();
}

void CollectedParticleController::Update() {
  for (auto& [ps, followed] : currentParticles)
    if (ps && followed) ps->transform()->SetPosition(followed->position());
}
