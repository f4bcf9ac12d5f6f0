#pragma once
// A circle collider. The radius scales with the larger of the object's x and y scales. Added to
// an object that shows a sprite and left without an explicit radius, it takes half the sprite's
// longer side (centred on the sprite) when it awakes.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
  ENGINE_COMPONENT(CircleCollider2D)
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  void Awake() override;
  void BuildWorldShape(const Matrix4x4& m, WorldShape2D& out) const override;

 private:
  float radius_ = 0.5f;
  bool radiusSet_ = false;
};

}  // namespace engine
