/*
 * Moves its object to the world point under each new press, keeping the object's own depth, and
 * switches the object off at start unless `active` is set.
 */
#include "Scripts/TouchMarkTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

void TouchMarkTest::Start() { gameObject()->SetActive(active); }

void TouchMarkTest::Update() {
  if (!Input::GetMouseButtonDown(0)) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  Vector3 w = cam->ScreenToWorldPoint(Input::mousePosition());
  transform()->SetPosition({w.x, w.y, transform()->position().z});
}
