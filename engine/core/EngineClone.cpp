// Copies of objects and their trees (Instantiate): components copied by their own clone hook,
// handles inside the copy pointed at the copy.
#include "engine/core/Engine.h"

#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

// Copies a tree in stages: reserve ids, copy objects and components, link the hierarchy, place the
// root, then activate. No lifecycle hook is called before the last stage, so Awake finds the copy
// complete.
GameObject* Engine::Clone(const GameObject* original, Transform* parent, bool worldPositionStays) {
  std::vector<const GameObject*> tree;
  auto collect = [&](auto&& rec, const GameObject* g) -> void {
    tree.push_back(g);
    for (Transform* c : g->transform_->children_) rec(rec, c->gameObject());
  };
  collect(collect, original);

  std::unordered_map<uint32_t, ObjectId> map;
  for (const GameObject* g : tree) {
    // Each id is reserved before anything is copied, so that a handle to an object later in the
    // tree can already be mapped. The key is the original's slot index.
    map[g->id().index] = Registry::Reserve();
    for (auto& c : g->components_) map[c->id().index] = Registry::Reserve();
  }

  std::unordered_map<const GameObject*, GameObject*> copies;
  {
    CloneContext ctx(map);
    for (const GameObject* g : tree) {
      GameObject* copy = new GameObject(*g);
      for (auto& c : g->components_) {
        std::unique_ptr<Component> cc = c->CloneComponent();
        const Component& original = *c;
        const Component& made = *cc;
        if (typeid(made) != typeid(original))
          Log::Error(std::string("Component ") + typeid(original).name() + " on " + g->name +
                     " lacks ENGINE_COMPONENT; its copy is incomplete");
        cc->gameObject_ = copy;
        // The object's transform shortcut must point at the copied component, which is found by
        // comparing with the original's.
        if (c.get() == g->transform_) copy->transform_ = static_cast<Transform*>(cc.get());
        copy->components_.push_back(std::move(cc));
      }
      copies[g] = copy;
    }
  }
  // Release reserved slots that were not used (a component constructed no copy).
  for (auto& [index, id] : map)
    if (!Registry::Get(id)) Registry::Release(id);

  // Rebuild the hierarchy inside the copy.
  for (const GameObject* g : tree) {
    GameObject* copy = copies[g];
    for (Transform* c : g->transform_->children_) {
      GameObject* cc = copies[c->gameObject()];
      cc->transform_->parent_ = copy->transform_;
      copy->transform_->children_.push_back(cc->transform_);
    }
  }
  GameObject* root = copies[original];
  Scene* scene = parent ? parent->gameObject()->scene_ : (building_ ? building_ : active_);
  for (auto& [src, copy] : copies) copy->scene_ = scene;
  // The original's world pose is read here and applied after the root has its parent, since the
  // same world pose needs other local values under another parent. With a parent and
  // worldPositionStays false, it is not applied.
  Vector3 wp = original->transform_->position();
  Quaternion wr = original->transform_->rotation();
  if (parent) {
    root->transform_->parent_ = parent;
    parent->children_.push_back(root->transform_);
    parent->OnChildrenChanged();
  } else {
    AddRoot(scene, root);
  }
  if (worldPositionStays || !parent) {
    root->transform_->SetRotation(wr);
    root->transform_->SetPosition(wp);
  }
  root->transform_->MarkDirty();
  // Comes last because it may run Awake and OnEnable, which can look at parents, children and
  // position.
  RefreshActive(root);
  return root;
}

}  // namespace engine
