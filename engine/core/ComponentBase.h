#pragma once
// Components and behaviours: the pieces of code and data attached to a scene object.
//
// Lifecycle hooks, in the order the engine calls them:
//   Awake      once, when the object is first active in a running scene (even if disabled);
//   OnEnable   each time the behaviour becomes enabled and its object active in the hierarchy;
//   Start      once, before the first Update of an enabled behaviour, at the start of a frame;
//   Update     every frame while enabled and active;
//   LateUpdate every frame, after routines, delayed calls and tweens;
//   OnDisable  each time it stops being enabled and active (also before destruction);
//   OnDestroy  once, when destroyed, if Awake ran.
// Within one object, components are visited in the order they were added; objects of a tree
// are visited parent first, children in sibling order.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  std::string GetName() const override;
  /// The name of the concrete class, for messages.
  virtual const char* TypeName() const { return "Component"; }
  /// Makes an independent copy of this component (see ENGINE_COMPONENT).
  virtual std::unique_ptr<Component> CloneComponent() const = 0;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  bool awoken() const { return awoken_; }
  bool destroyPending() const { return destroyPending_; }

 protected:
  virtual void Awake() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class Behaviour;
  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool destroyPending_ = false;
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other);
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  /// Enabled, and its object active in the hierarchy of a running scene.
  bool isActiveAndEnabled() const { return liveEnabled_; }

  // Routines and delayed calls owned by this behaviour; they end with it.
  /// Runs fn after `delay` seconds of game time (0: at the next routine step).
  void Invoke(std::function<void()> fn, float delay);
  void CancelInvoke();
  bool IsInvoking() const;
  /// Starts a routine; its first step runs now, up to its first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}

 private:
  friend class GameObject;
  friend class Engine;
  bool enabled_ = true;
  bool liveEnabled_ = false;  // OnEnable delivered and not yet OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool inUpdateList_ = false;
};

/// A member that stays with its instance: a copy of the owner starts with a fresh T. For what a
/// component makes for itself as it wakes (its subscriptions, which call back into it), so that
/// the rest of the component still copies.
template <typename T>
class NotCopied : public T {
 public:
  using T::T;
  using T::operator=;
  NotCopied() = default;
  NotCopied(const NotCopied&) : T() {}
  NotCopied& operator=(const NotCopied&) = delete;
};

/// Declares the copy hook of a concrete component class. Put it first in the class body. A clone
/// is made by the class's copy constructor: members that must not be copied (subscriptions) are
/// held as NotCopied.
#define ENGINE_COMPONENT(T)                                                                         \
 public:                                                                                            \
  std::unique_ptr<::engine::Component> CloneComponent() const override {                            \
    static_assert(std::is_copy_constructible_v<T>,                                                  \
                  #T " is copied when cloned: hold what it subscribes as NotCopied<Subscription>"); \
    return std::make_unique<T>(*this);                                                              \
  }                                                                                                 \
  const char* TypeName() const override { return #T; }

}  // namespace engine
