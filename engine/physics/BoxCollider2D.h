#pragma once
// A rectangle collider. Added to an object that shows a sprite and left without an explicit
// size, it takes the sprite's rectangle (size and offset) when it awakes.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  ENGINE_COMPONENT(BoxCollider2D)
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 v);

 protected:
  void Awake() override;
  void BuildWorldShape(const Matrix4x4& m, WorldShape2D& out) const override;

 private:
  Vector2 size_{1, 1};
  bool sizeSet_ = false;
};

}  // namespace engine
