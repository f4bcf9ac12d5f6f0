/*
 * Builds and tears down game objects, searches the running scenes by name, and forwards copying,
 * destroying and moving between scenes to the Engine singleton. An object owns its components, the
 * transform among them, and its destructor also deletes the objects below it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {
void AdoptNewObject(GameObject* go, Transform* parent, bool templateRoot) {
  Engine::Get().AdoptNewObject(go, parent, templateRoot);
}
}  // namespace detail

// The transform becomes the first component and is linked by hand, without the OnComponentAdded
// call that AddComponentInternal makes. transform_ only points at what components_ owns.
GameObject::GameObject(std::string n, std::unique_ptr<Transform> t) : name(std::move(n)) {
  transform_ = t.get();
  transform_->gameObject_ = this;
  components_.push_back(std::move(t));
}

// Copies the object's own fields alone; components and children are not copied here.
GameObject::GameObject(const GameObject& o)
    : Object(o), name(o.name), tag(o.tag), layer(o.layer), activeSelf_(o.activeSelf_) {}

GameObject::~GameObject() {
  // Children first, then components in reverse order (the transform last).
  if (transform_) {
    // The list is copied and cleared, and each child unlinked, before the deletes, so that a
    // child's teardown cannot change the list being walked.
    std::vector<Transform*> kids = transform_->children_;
    transform_->children_.clear();
    for (Transform* k : kids) {
      k->parent_ = nullptr;
      delete k->gameObject();
    }
  }
  while (!components_.empty()) components_.pop_back();
}

bool GameObject::isTemplate() const { return scene_ && scene_->isTemplateStore(); }

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // With no engine running, only the flag is stored.
  if (Engine* e = Engine::Current()) e->RefreshActive(this);
}

Component* GameObject::AddComponentInternal(std::unique_ptr<Component> c,
                                            const std::function<void(Component&)>& configure) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  // Told last, when the component is already owned and knows its object.
  Engine::Get().OnComponentAdded(raw, configure);
  return raw;
}

GameObject* GameObject::Find(std::string_view name) {
  Engine& e = Engine::Get();
  GameObject* found = nullptr;
  // Depth first, and an inactive object hides everything below it. The lambda receives itself as
  // an argument because it cannot name itself.
  auto visit = [&](auto&& self, GameObject* g) -> void {
    if (found || !g->activeInHierarchy()) return;
    if (g->name == name) {
      found = g;
      return;
    }
    for (GameObject* c : g->transform()->childObjects()) self(self, c);
  };
  // The active scene comes first, so its match wins over one of the same name in the persistent
  // scene.
  for (Scene* s : {e.activeScene(), e.persistentScene()}) {
    if (!s) continue;
    for (GameObject* r : s->GetRootGameObjects()) visit(visit, r);
    if (found) break;
  }
  return found;
}

std::vector<GameObject*> GameObject::RunningRoots() {
  Engine& e = Engine::Get();
  std::vector<GameObject*> roots;
  for (Scene* s : {e.activeScene(), e.persistentScene()})
    if (s) roots.insert(roots.end(), s->GetRootGameObjects().begin(), s->GetRootGameObjects().end());
  return roots;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) { return Instantiate(original, parent, false); }

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    Log::Error("Instantiate: the object to copy is null");
    return nullptr;
  }
  return Engine::Get().Clone(original, parent, worldPositionStays);
}

void Destroy(Object* obj, float delay) {
  if (obj) Engine::Get().DestroyLater(obj, delay);
}
void DestroyImmediate(Object* obj) {
  if (obj) Engine::Get().DestroyNow(obj);
}
void DontDestroyOnLoad(GameObject* obj) {
  if (obj) Engine::Get().MoveToPersistent(obj);
}

}  // namespace engine
