#pragma once
// Scene objects: a name, an active flag, one transform and a list of components.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class Engine;
class GameObject;

namespace detail {
// Puts a new object under `parent`, or at the root of the scene being built, the active scene or
// (templateRoot) the template store.
void AdoptNewObject(GameObject* go, Transform* parent, bool templateRoot);
}  // namespace detail

class GameObject final : public Object {
 public:
  /// A new active object at the root of the scene being built (or the active scene), or under
  /// `parent` (and then in the parent's scene). TTransform may be a derived transform type.
  template <typename TTransform = Transform>
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  /// A new root of an object template: kept outside the running scenes, never updated.
  template <typename TTransform = Transform>
  static GameObject* CreateTemplate(std::string name);
  /// The first active object with this name in the running scenes, depth first; null if none.
  static GameObject* Find(std::string_view name);
  /// The first active T in the running scenes (active scene first), depth first; null if none.
  template <typename T>
  static T* FindObjectOfType();
  /// The root objects of the running scenes: the active scene's, then the persistent ones.
  static std::vector<GameObject*> RunningRoots();

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  std::string GetName() const override { return name; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool isTemplate() const;
  bool destroyPending() const { return destroyPending_; }

  template <typename T>
  T* AddComponent();
  /// Adds a component and lets `configure` set its fields before Awake runs.
  template <typename T, typename F>
  requires std::invocable<F, T&> T* AddComponent(F&& configure);

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  /// This object and its descendants, depth first in sibling order.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object and its ancestors, nearest first.
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  ~GameObject() override;

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  GameObject(std::string name, std::unique_ptr<Transform> transform);
  GameObject(const GameObject& original);  // copies the object's own settings (see Engine::Clone)
  Component* AddComponentInternal(std::unique_ptr<Component> c, const std::function<void(Component&)>& configure);
  template <typename T, typename Visit>
  void VisitTree(bool includeInactive, Visit&& visit) const;

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool destroying_ = false;
};

/// Copies an object tree (typically a template): components are copied, handles that pointed
/// inside the original point inside the copy. The copy goes under `parent`, or to the root of the
/// scene being built or the active scene. Its world placement is the original's.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays);
/// Copies the tree of `component`'s object and returns the matching component of the copy.
template <typename T>
T* Instantiate(const T* component, Transform* parent = nullptr);

/// Destroys at the end of the current frame (or after `delay` seconds of game time).
void Destroy(Object* obj, float delay = 0.0f);
/// Destroys now; use only where waiting for the end of the frame would be wrong.
void DestroyImmediate(Object* obj);
/// Moves a root object (with its tree) to the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine

#include "engine/core/ComponentBase.h"
#include "engine/core/Transform.h"

namespace engine {

template <typename TTransform>
GameObject* GameObject::Create(std::string name, Transform* parent) {
  GameObject* go = new GameObject(std::move(name), std::make_unique<TTransform>());
  detail::AdoptNewObject(go, parent, false);
  return go;
}

template <typename TTransform>
GameObject* GameObject::CreateTemplate(std::string name) {
  GameObject* go = new GameObject(std::move(name), std::make_unique<TTransform>());
  detail::AdoptNewObject(go, nullptr, true);
  return go;
}

template <typename T>
T* GameObject::AddComponent() {
  return static_cast<T*>(AddComponentInternal(std::make_unique<T>(), {}));
}

template <typename T, typename F>
requires std::invocable<F, T&> T* GameObject::AddComponent(F&& configure) {
  std::function<void(Component&)> f = [&configure](Component& c) { configure(static_cast<T&>(c)); };
  return static_cast<T*>(AddComponentInternal(std::make_unique<T>(), f));
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <typename T, typename Visit>
void GameObject::VisitTree(bool includeInactive, Visit&& visit) const {
  if (!includeInactive && !activeInHierarchy_) return;
  if (!visit(this)) return;
  for (GameObject* child : transform_->childObjects()) {
    child->template VisitTree<T>(includeInactive, visit);
  }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitTree<T>(includeInactive, [&](const GameObject* g) {
    if (found) return false;
    found = g->GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitTree<T>(includeInactive, [&](const GameObject* g) {
    for (T* t : g->GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (!includeInactive && !g->activeInHierarchy()) continue;
    if (T* c = g->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool inc) const {
  return gameObject_->GetComponentInChildren<T>(inc);
}
template <typename T>
T* Component::GetComponentInParent(bool inc) const {
  return gameObject_->GetComponentInParent<T>(inc);
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return gameObject_->GetComponentsInChildren<T>(inc);
}

template <typename T>
T* GameObject::FindObjectOfType() {
  for (GameObject* root : RunningRoots())
    if (T* t = root->GetComponentInChildren<T>()) return t;
  return nullptr;
}

template <typename T>
T* Instantiate(const T* component, Transform* parent) {
  const GameObject* src = component->gameObject();
  GameObject* copy = Instantiate(src, parent);
  const auto& a = src->components();
  const auto& b = copy->components();
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i].get() == component) return static_cast<T*>(b[i].get());
  return nullptr;
}

}  // namespace engine
