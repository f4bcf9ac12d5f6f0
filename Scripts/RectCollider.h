#pragma once
// Keeps a box collider on an interface element the size of its rectangle, so that world-space
// touch tests (the camera's "is this press on the interface" test) see the element.
#include "engine/core/Component.h"

class RectCollider : public engine::Behaviour {
  ENGINE_COMPONENT(RectCollider)
 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Sync();
};
