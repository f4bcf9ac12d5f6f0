/*
 * Keeps the local pose as the source of truth and derives world values from it through the parent
 * chain. Setters mark the subtree dirty, and the world matrix is rebuilt only when next read.
 * World setters convert into the parent's space and then go through the local ones. A transform
 * with a parent is listed in that parent's children, while a root is listed by its scene, so
 * hierarchy changes take one of two routes.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// The copy starts without parent or children and dirty, so its world matrix is built on first
// read.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

Transform::~Transform() = default;

void Transform::MarkDirty() {
  // Children are only visited when this node was clean: a dirty node's subtree is dirty already.
  if (!dirty_) {
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
  }
  // Runs even when the node was already dirty, so repeated changes are each reported.
  OnTransformChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q;
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // Reading the parent's matrix cleans the ancestors first. That upholds the rule MarkDirty
    // relies on: below a dirty node nothing is clean.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vector3 Transform::position() const {
  const Matrix4x4& m = localToWorldMatrix();
  return {m(0, 3), m(1, 3), m(2, 3)};
}

// With an unrotated, unscaled parent at x = 10, a world x of 12 is stored as local x = 2.
void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * q).normalized() : q);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Multiplies axis by axis and ignores rotation, so under rotated, unevenly scaled parents it
  // only approximates the scale in the matrix.
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

// Returns a separate list, so a caller can reparent children while looping over it.
std::vector<GameObject*> Transform::childObjects() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (Transform* c : children_) out.push_back(c->gameObject());
  return out;
}

// Only unlinks: the caller must attach the object elsewhere and mark it dirty.
void Transform::DetachFromParent() {
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    Transform* old = parent_;
    // Cleared before the hook, so the old parent is notified when both sides of the link are gone.
    parent_ = nullptr;
    old->OnChildrenChanged();
  } else if (gameObject() && gameObject()->scene()) {
    Engine::Get().RemoveRoot(gameObject());
  }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // would make a cycle
  // The world pose must be read before detaching, while the old parent chain still defines it.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  GameObject* go = gameObject();
  DetachFromParent();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(this);
    if (newParent->gameObject()->scene() != go->scene())
      Engine::Get().SetSceneRecursive(go, newParent->gameObject()->scene());
    newParent->OnChildrenChanged();
  } else {
    Engine::Get().AddRoot(go->scene(), go);
  }
  dirty_ = false;  // force the subtree walk in MarkDirty
  if (worldPositionStays) {
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * wr).normalized() : wr;
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // A parent scale of 0 on an axis yields 0 instead of a division by zero; otherwise world 6
    // under parent 2 gives local 3.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
  }
  MarkDirty();
  Engine::Get().RefreshActive(go);
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (gameObject() && gameObject()->scene()) {
    const auto& roots = gameObject()->scene()->GetRootGameObjects();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == gameObject()) return static_cast<int>(i);
    return 0;
  }
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  // 0 means either first or not found.
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    int n = static_cast<int>(v.size());
    // The index counts positions after the removal: in A, B, C, moving A to 1 gives B, A, C.
    // Negative or too large values mean last.
    if (index < 0 || index > n) index = n;
    v.insert(v.begin() + index, this);
    parent_->OnChildrenChanged();
  } else if (gameObject() && gameObject()->scene()) {
    Engine::Get().RemoveRoot(gameObject());
    Engine::Get().AddRoot(gameObject()->scene(), gameObject(), index);
  }
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject()->name != head) continue;
    if (slash == std::string_view::npos) return c;
    // A failed branch doesn't end the search: for "Panel/Title", a second child named Panel is
    // tried when the first has no Title. Each name is matched against direct children only.
    if (Transform* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

// Starts at this transform, so it counts as its own child; a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace engine
