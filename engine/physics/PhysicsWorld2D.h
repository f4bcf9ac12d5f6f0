#pragma once
// The colliders of one engine (internal to the physics module).
#include <vector>

namespace engine {

class Collider2D;
class Engine;

class PhysicsWorld2D {
 public:
  explicit PhysicsWorld2D(Engine&) {}
  /// The world of the running engine (made on first use); Find never makes one.
  static PhysicsWorld2D* Get();
  static PhysicsWorld2D* Find();

  void Add(Collider2D* c);
  void Remove(Collider2D* c);
  const std::vector<Collider2D*>& colliders() const { return colliders_; }

 private:
  std::vector<Collider2D*> colliders_;  // unordered: queries sort their hits
};

}  // namespace engine
