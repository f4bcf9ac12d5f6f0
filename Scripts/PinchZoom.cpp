/*
 * Changes the main camera's size by how much the distance between two fingers changed since the
 * last call; Stop must run between pinches, or the next one is measured from the old positions.
 */
#include "Scripts/PinchZoom.h"

#include "engine/core/Services.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

using namespace engine;

void PinchZoom::Execute(float min, float max, float smoth) {
  if (Input::touchCount() != 2) return;
  Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
  if (!startTouch) {
    startTouch = true;
    lastFinger0Pos = t0.position;
    lastFinger1Pos = t1.position;
  }
  float prev = Vector2::Distance(lastFinger0Pos, lastFinger1Pos);
  float cur = Vector2::Distance(t0.position, t1.position);
  if (Camera* cam = Camera::main()) {
    // Fingers spreading from 100 to 150 give -50, which shrinks the size and zooms in.
    cam->orthographicSize += (prev - cur) * Time::deltaTime() * smoth;
    cam->orthographicSize = Mathf::Clamp(cam->orthographicSize, min, max);
  }
  lastFinger0Pos = t0.position;
  lastFinger1Pos = t1.position;
}

void PinchZoom::Stop() {
  startTouch = false;
  lastFinger0Pos = lastFinger1Pos = Vector2{};
}
