#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/PerEngine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
PerEngine<PhysicsWorld2D>& Worlds() {
  static PerEngine<PhysicsWorld2D> worlds;
  return worlds;
}

int ComponentIndex(const Collider2D* c) {
  const auto& list = c->gameObject()->components();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == c) return static_cast<int>(i);
  return 0;
}

// The documented hit order: distance, then front to back (z, then later in the hierarchy), then
// component order.
bool HitBefore(const RaycastHit2D& a, const RaycastHit2D& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  const Transform* ta = a.collider->transform();
  const Transform* tb = b.collider->transform();
  if (ta != tb) {
    float za = ta->position().z, zb = tb->position().z;
    if (za != zb) return za < zb;
    return RenderSystem::CompareHierarchy(ta, tb) > 0;
  }
  return ComponentIndex(a.collider) < ComponentIndex(b.collider);
}

bool LayerIn(const Collider2D* c, int mask) {
  int layer = c->gameObject()->layer;
  return layer < 0 || layer >= 32 || (mask & (1 << layer)) != 0;
}
}  // namespace

PhysicsWorld2D* PhysicsWorld2D::Get() { return Worlds().Get(); }
PhysicsWorld2D* PhysicsWorld2D::Find() { return Worlds().Find(); }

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
  std::sort(hits.begin(), hits.end(), HitBefore);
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
