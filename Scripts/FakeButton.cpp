/*
 * Raises a click when the left button goes down and comes up over the object's colliders.
 */
#include "Scripts/FakeButton.h"

#include "engine/core/Services.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
bool PointerOver(const GameObject* go) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  Vector3 w = cam->ScreenToWorldPoint(Input::mousePosition());
  // One participating collider under the pointer is enough.
  for (Collider2D* c : go->GetComponents<Collider2D>())
    if (c->participating() && c->OverlapPoint(w.xy())) return true;
  return false;
}
}  // namespace

void FakeButton::Update() {
  if (Input::GetMouseButtonDown(0)) pressedOver_ = PointerOver(gameObject());
  if (Input::GetMouseButtonUp(0)) {
    bool over = PointerOver(gameObject());
    if (pressedOver_ && over) OnClick.Invoke();
    // Cleared on every release, so a press never carries over to a later one.
    pressedOver_ = false;
  }
}
