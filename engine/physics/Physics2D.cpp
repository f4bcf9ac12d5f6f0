#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {
int ComponentIndex(const Collider2D* c) {
  const auto& list = c->gameObject()->components();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == c) return static_cast<int>(i);
  return 0;
}

// Where each hit stands in the documented order, worked out once per hit: the ordering key is
// the distance, the world z, the place in the hierarchy (the scene's rank, then the sibling index
// of each ancestor from the root down; later is drawn on top and comes first) and the
// component's index. A sibling index is a search among the siblings, so the indices of one
// parent's children are all taken in a single pass over them, whatever the number of hits.
class HitOrder {
 public:
  void Sort(std::vector<RaycastHit2D>& hits) {
    if (hits.size() < 2) return;
    keys_.clear();
    keys_.reserve(hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
      const Collider2D* c = hits[i].collider;
      const Transform* t = c->transform();
      Key k;
      k.hit = i;
      k.distance = hits[i].distance;
      k.transform = t;
      k.z = t->position().z;
      k.component = ComponentIndex(c);
      k.path = Path(t);
      keys_.push_back(std::move(k));
    }
    std::sort(keys_.begin(), keys_.end(), Before);
    std::vector<RaycastHit2D> sorted;
    sorted.reserve(hits.size());
    for (const Key& k : keys_) sorted.push_back(hits[k.hit]);
    hits = std::move(sorted);
  }

 private:
  struct Key {
    size_t hit = 0;
    float distance = 0, z = 0;
    const Transform* transform = nullptr;
    int component = 0;
    std::vector<int> path;
  };

  static bool Before(const Key& a, const Key& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.transform != b.transform) {
      if (a.z != b.z) return a.z < b.z;
      return std::lexicographical_compare(b.path.begin(), b.path.end(), a.path.begin(), a.path.end());
    }
    return a.component < b.component;
  }

  std::vector<int> Path(const Transform* t) {
    std::vector<int> path;
    for (const Transform* p = t; p; p = p->parent()) path.push_back(SiblingIndex(p));
    Engine* e = Engine::Current();
    path.push_back(e ? e->SceneRank(t->gameObject() ? t->gameObject()->scene() : nullptr) : 2);
    std::reverse(path.begin(), path.end());
    return path;
  }

  int SiblingIndex(const Transform* t) {
    if (auto it = index_.find(t); it != index_.end()) return it->second;
    if (const Transform* parent = t->parent()) {
      for (int i = 0; i < parent->childCount(); ++i) index_.emplace(parent->GetChild(i), i);
    } else if (const Scene* scene = t->gameObject() ? t->gameObject()->scene() : nullptr) {
      const auto& roots = scene->GetRootGameObjects();
      for (size_t i = 0; i < roots.size(); ++i) index_.emplace(roots[i]->transform(), static_cast<int>(i));
    }
    return index_.emplace(t, 0).first->second;  // a root outside any scene
  }

  std::vector<Key> keys_;
  std::unordered_map<const Transform*, int> index_;
};

bool LayerIn(const Collider2D* c, int mask) {
  int layer = c->gameObject()->layer;
  return layer < 0 || layer >= 32 || (mask & (1 << layer)) != 0;
}
}  // namespace

PhysicsWorld2D* PhysicsWorld2D::Get() { return RunningState<PhysicsWorld2D>(); }
PhysicsWorld2D* PhysicsWorld2D::Find() { return FindRunningState<PhysicsWorld2D>(); }

void PhysicsWorld2D::Add(Collider2D* c) {
  if (c->worldIndex_ >= 0) return;
  c->worldIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
}

void PhysicsWorld2D::Remove(Collider2D* c) {
  int i = c->worldIndex_;
  if (i < 0 || i >= static_cast<int>(colliders_.size()) || colliders_[static_cast<size_t>(i)] != c) return;
  Collider2D* last = colliders_.back();
  colliders_[static_cast<size_t>(i)] = last;
  last->worldIndex_ = i;
  colliders_.pop_back();
  c->worldIndex_ = -1;
}

Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  PhysicsWorld2D* world = PhysicsWorld2D::Find();
  if (!world) return hits;
  if (!(distance >= 0)) distance = 0;  // negative or NaN: the start point only
  Vector2 dir = direction.normalized();
  bool pointOnly = dir == Vector2::zero() || distance == 0;
  // The ray's box, for the bounds-first test.
  Vector2 end = pointOnly ? origin : origin + dir * (std::isinf(distance) ? 1e30f : distance);
  float bxmin = std::min(origin.x, end.x), bxmax = std::max(origin.x, end.x);
  float bymin = std::min(origin.y, end.y), bymax = std::max(origin.y, end.y);
  for (Collider2D* c : world->colliders()) {
    // Registered colliders are enabled and active; the rest is checked once the box is hit.
    const WorldShape2D& s = c->worldShape();
    if (s.xmax < bxmin || s.xmin > bxmax || s.ymax < bymin || s.ymin > bymax) continue;
    if (!c->participating() || !LayerIn(c, layerMask)) continue;
    RaycastHit2D h;
    h.collider = c;
    if (s.Contains(origin)) {
      h.point = origin;
      h.normal = -dir;
      h.distance = 0;
    } else if (pointOnly) {
      continue;
    } else {
      float t;
      Vector2 n;
      if (!s.FirstCrossing(origin, dir, distance, t, n)) continue;
      h.point = origin + dir * t;
      h.normal = n;
      h.distance = t;
    }
    h.fraction = std::isinf(distance) || distance == 0 ? 0.0f : h.distance / distance;
    hits.push_back(h);
  }
  HitOrder().Sort(hits);
  return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> out;
  for (const RaycastHit2D& h : RaycastAll(point, Vector2::zero(), 0, layerMask)) out.push_back(h.collider);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

int Physics2D::colliderCount() {
  PhysicsWorld2D* world = PhysicsWorld2D::Find();
  if (!world) return 0;
  int n = 0;
  for (const Collider2D* c : world->colliders()) n += c->participating() ? 1 : 0;
  return n;
}

}  // namespace engine
