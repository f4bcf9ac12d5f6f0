/*
 * Turns the chosen corner of the main camera's rect into a world position and puts the object
 * there, shifted by offset in world units. Start does this once, so a later change of view needs
 * another Adjust call.
 */
#include "Scripts/CameraCorner.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

void CameraCorner::Adjust() {
  Camera* cam = Camera::main();
  if (!cam) return;
  const Rect& r = cam->rect;
  Vector3 v;
  switch (corner) {
    case CornerSelect::UpLeft: v = {r.x, r.y + r.height, 0}; break;
    case CornerSelect::DownLeft: v = {r.x, r.y, 0}; break;
    case CornerSelect::UpRight: v = {r.x + r.width, r.y + r.height, 0}; break;
    case CornerSelect::DownRight: v = {r.x + r.width, r.y, 0}; break;
    // Horizontal keeps to the left edge, Vertical to the bottom one.
    case CornerSelect::Horizontal: v = {r.x, (r.y + r.height) * 0.5f, 0}; break;
    case CornerSelect::Vertical: v = {(r.x + r.width) * 0.5f, r.y, 0}; break;
    case CornerSelect::Center: v = {(r.x + r.width) * 0.5f, (r.y + r.height) * 0.5f, 0}; break;
    default: v = {0, 0, 0}; break;
  }
  Vector3 w = cam->ViewportToWorldPoint(v);
  transform()->SetPosition({w.x + offset.x, w.y + offset.y, 0});
}
