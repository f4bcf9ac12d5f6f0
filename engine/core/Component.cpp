/*
 * Passes what a component or behaviour is asked on to its game object or to the running engine.
 * Routines and delayed calls need an engine to be running, while SetEnabled also works without
 * one.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// The object link, awoken_ and destroyPending_ are left at their defaults, so a copy goes through
// its own Awake.
Component::Component(const Component& other) : Object(other) {}
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
std::string Component::GetName() const { return gameObject_ ? gameObject_->name : std::string(); }

Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
  // With an engine, OnEnable or OnDisable may run before this returns; without one just the flag
  // is stored.
  if (Engine* e = Engine::Current()) e->SetBehaviourEnabled(this, value);
  else enabled_ = value;
}

void Behaviour::Invoke(std::function<void()> fn, float delay) { Engine::Get().AddInvoke(this, std::move(fn), delay); }
void Behaviour::CancelInvoke() { Engine::Get().CancelInvokes(this); }
bool Behaviour::IsInvoking() const { return Engine::Get().HasInvokes(this); }
RoutineId Behaviour::StartRoutine(Routine routine) { return Engine::Get().StartRoutine(this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineId id) { Engine::Get().StopRoutine(id); }
void Behaviour::StopAllRoutines() { Engine::Get().StopRoutinesOf(this); }

}  // namespace engine
