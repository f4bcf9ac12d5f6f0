/*
 * Answers point and ray tests against world shapes and keeps each collider's cached shape current.
 * Reads go through worldShape(), which lets the collider refresh itself, rebuilds if needed and
 * computes the box that Contains() relies on. Enabling and disabling add and remove the collider
 * in the physics world, and the destructor removes one still registered.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// World shapes

void WorldShape2D::ComputeBounds() {
  if (circle) {
    xmin = center.x - radius, xmax = center.x + radius;
    ymin = center.y - radius, ymax = center.y + radius;
    return;
  }
  bool any = false;
  for (const auto& path : paths)
    for (Vector2 p : path) {
      if (!any) {
        xmin = xmax = p.x, ymin = ymax = p.y;
        any = true;
      }
      xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
  // An empty shape gets an inverted box that nothing overlaps.
  if (!any) xmin = ymin = 1, xmax = ymax = -1;
}

bool WorldShape2D::Contains(Vector2 p) const {
  // Needs ComputeBounds() to have run; the inverted box of an empty shape rejects every point
  // here.
  if (p.x < xmin || p.x > xmax || p.y < ymin || p.y > ymax) return false;
  if (circle) return (p - center).sqrMagnitude() <= radius * radius;
  // Crossing count over every path together: a hole inside an outline cancels it out.
  bool inside = false;
  for (const auto& v : paths) {
    size_t n = v.size();
    if (n < 3) continue;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      // Counting one end of an edge and not the other makes a shared corner count once. It also
      // skips level edges, so the division below never has a zero divisor.
      if ((v[i].y < p.y && v[j].y >= p.y) || (v[i].y >= p.y && v[j].y < p.y)) {
        float x = v[i].x + (p.y - v[i].y) / (v[j].y - v[i].y) * (v[j].x - v[i].x);
        if (x < p.x) inside = !inside;
      }
    }
  }
  return inside;
}

bool WorldShape2D::FirstCrossing(Vector2 o, Vector2 d, float maxT, float& tOut, Vector2& normal) const {
  bool found = false;
  float best = maxT;
  if (circle) {
    // |o + t d - c|² = r², d unit length.
    Vector2 m = o - center;
    float b = Vector2::Dot(m, d), c = m.sqrMagnitude() - radius * radius;
    float disc = b * b - c;
    if (disc < 0) return false;
    // The nearer root is the entry point. It is negative when the origin is inside, so RaycastAll
    // tests Contains() first.
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxT) return false;
    tOut = t;
    normal = (o + d * t - center).normalized();
    return true;
  }
  for (const auto& v : paths) {
    size_t n = v.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      Vector2 a = v[i], b = v[(i + 1) % n];
      Vector2 e = b - a;
      float den = d.x * e.y - d.y * e.x;
      if (std::fabs(den) < 1e-12f) continue;  // parallel
      Vector2 w = a - o;
      // t is the distance along the ray and s the position along the edge: from (0, 0) along (1,
      // 0), the edge (5, -1) to (5, 1) gives t = 5 and s = 0.5.
      float t = (w.x * e.y - w.y * e.x) / den;
      float s = (w.x * d.y - w.y * d.x) / den;
      // Comparing with best instead of maxT leaves the nearest crossing at the end.
      if (t < 0 || t > best || s < 0 || s > 1) continue;
      best = t;
      found = true;
      Vector2 nrm = Vector2(e.y, -e.x).normalized();
      normal = Vector2::Dot(nrm, d) > 0 ? -nrm : nrm;
    }
  }
  if (found) tOut = best;
  return found;
}

// ---------------------------------------------------------------------------------------------
// Collider2D

Collider2D::Collider2D(const Collider2D& other)
    : Behaviour(other), isTrigger(other.isTrigger), offset_(other.offset_) {}

Collider2D::~Collider2D() {
  // Skips the world lookup for a collider that is not registered.
  if (worldIndex_ >= 0)
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->Remove(this);
}

void Collider2D::SetOffset(Vector2 v) {
  offset_ = v;
  ShapeChanged();
}

void Collider2D::OnEnable() {
  if (PhysicsWorld2D* w = PhysicsWorld2D::Get()) w->Add(this);
}

void Collider2D::OnDisable() {
  if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->Remove(this);
}

bool Collider2D::participating() const {
  return isActiveAndEnabled() && !destroyPending() && !gameObject()->destroyPending();
}

const WorldShape2D& Collider2D::worldShape() const {
  // Must come first, since a refresh may raise shapeVersion_, which is compared below.
  RefreshShape();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  // The counters start at 1 and 0, so the first call builds.
  if (builtVersion_ != shapeVersion_ || m != builtFor_) {
    shape_ = WorldShape2D{};
    BuildWorldShape(m, shape_);
    shape_.ComputeBounds();
    builtFor_ = m;
    builtVersion_ = shapeVersion_;
  }
  return shape_;
}

Bounds Collider2D::bounds() const {
  const WorldShape2D& s = worldShape();
  float z = transform()->position().z;
  // The inverted box of an empty shape becomes a zero-size box at the object.
  if (s.xmin > s.xmax) return Bounds(transform()->position(), Vector3::zero());
  return Bounds::FromMinMax({s.xmin, s.ymin, z}, {s.xmax, s.ymax, z});
}

bool Collider2D::OverlapPoint(Vector2 p) const { return worldShape().Contains(p); }

}  // namespace engine
