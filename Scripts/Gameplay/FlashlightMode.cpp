/*
 * Moves a light spot after the pointer while the mode is active. On a press, Update records where
 * it began, whether it hit the interface and whether it landed on the light. While the press
 * lasts, the pointer sets targetPosition, and the light glides towards that target, pressed or
 * not. SetPosition writes the same target.
 */
#include "Scripts/Gameplay/FlashlightMode.h"

#include "Scripts/CameraDrag.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/core/Wiring.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using namespace engine;

bool FlashlightMode::IsPointerOverUIElement(Vector2 screenPoint) {
  return !EventSystem::RaycastAll(screenPoint).empty();
}

void FlashlightMode::Activate() {
  isActive_ = true;
  if (lightZone) lightZone->SetActive(true);
  if (flashlightOnSfx) flashlightOnSfx->Play("Flashlight");
}

void FlashlightMode::Deactivate() {
  isActive_ = false;
  if (lightZone) lightZone->SetActive(false);
}

// Ends with the light off, so an Activate made before Start is undone. The camera size read here
// is Update's zoom reference.
void FlashlightMode::Start() {
  WIRING_REQUIRE(lightZone);
  if (Camera* cam = Camera::main()) startCameraSize = cam->orthographicSize;
  Deactivate();
  isInteractuable = true;
}

void FlashlightMode::Update() {
  if (!isActive_ || !isInteractuable) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  Transform* light = lightZone->transform();
  Vector3 pointer = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    startMousePosition = pointer;
    // The pointer stands for the first touch on touch screens.
    Vector2 touch = Input::touchCount() > 0 ? Input::GetTouch(0).position : pointer.xy();
    isTouchingCanvas = IsPointerOverUIElement(touch);
    Vector3 w = cam->ScreenToWorldPoint(startMousePosition);
    Vector3 lp = light->position();
    // The light counts as a circle whose diameter is its x scale.
    float r = light->localScale().x * 0.5f;
    touchInsideLintern = (Vector3(w.x, w.y, lp.z) - lp).sqrMagnitude() < r * r;
  }
  if (Input::GetMouseButton(0) && !isTouchingCanvas) {
    float minSize = camDrag ? camDrag->ZoomOutMin() : 0.0f;
    float span = startCameraSize - minSize;
    // At a starting size equal to the smallest one the ratio has no meaning: use the offset as
    // at the starting zoom.
    float ratio = span != 0 ? (cam->orthographicSize - minSize) / span : 1.0f;
    Log::Info(Format("Camera Size [{0}] - Min [{1}] / startSize [{2}] - Min [{3}] = {4}", cam->orthographicSize,
                     minSize, startCameraSize, minSize, ratio));
    // With start size 5, smallest 2 and current 3.5, the ratio is 0.5 and the default lift of 1.6
    // becomes 1 + 0.6 * 0.5 = 1.3.
    float t = Mathf::Clamp01(ratio);
    Vector3 o = Vector3(0, 1, 0) + (offset - Vector3(0, 1, 0)) * t;
    bool hold = false;
    if (touchInsideLintern) {
      // Once the pointer strays past the tolerance the flag stays false until the next press, so
      // moving back does not hold the light again.
      if ((pointer - startMousePosition).sqrMagnitude() > tolerance * tolerance) touchInsideLintern = false;
      else hold = true;
    }
    if (!hold) targetPosition = cam->ScreenToWorldPoint({pointer.x, pointer.y, 10}) + o;
  }
  Vector3 cur = light->position();
  // Serves both as the smallest gap worth closing and as the fraction closed per frame: 1/120 at
  // 60 frames a second with smooth 0.5.
  float step = Time::deltaTime() * smooth;
  Vector2 d = targetPosition.xy() - cur.xy();
  if (d.sqrMagnitude() > step * step) {
    float t = Mathf::Clamp01(step);
    light->SetPosition(cur + (targetPosition - cur) * t);
  }
}
