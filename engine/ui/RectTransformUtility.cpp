/*
 * Maps screen points into a rectangle's local space by inverting its local-to-screen transform.
 * The overloads differ only in where the world-to-screen part comes from, a canvas or a camera;
 * both then go through ToLocal. Hit tests compare the resulting local point with the rectangle, so
 * rotation and scale need no special handling.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasCamera.h"

namespace engine {

namespace {
// Walks to the root and keeps overwriting the result, so the outermost enabled canvas wins; the
// rectangle's own object counts too.
Canvas* CanvasOf(const RectTransform* rect) {
  Canvas* found = nullptr;
  for (const Transform* t = rect; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>())
      if (c->enabled()) found = c;
  return found;
}

bool Contains(const Rect& r, Vector2 p) {
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

// A camera for which ViewOfCamera yields nothing is treated like a null camera.
UiAffine CameraWorldToScreen(const Camera* camera) {
  if (!camera) return {};
  auto view = ViewOfCamera(camera);
  return view ? view->worldToScreen : UiAffine{};
}

bool ToLocal(const RectTransform* rect, const UiAffine& worldToScreen, Vector2 screen, Vector2* local) {
  if (!rect) return false;
  // The right-hand factor applies first: local to world, then world to screen. A flattened
  // rectangle has no inverse, and then the output is left untouched.
  UiAffine m = worldToScreen * UiAffine::FromMatrix(rect->localToWorldMatrix());
  auto inv = m.Inverse();
  if (!inv) return false;
  if (local) *local = inv->Apply(screen);
  return true;
}
}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              Vector2* local) {
  if (!rect) return false;
  Canvas* c = CanvasOf(rect);
  if (!c) return false;
  return ToLocal(rect, c->worldToScreen(), screen, local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, &local) && Contains(rect->rect(), local);
}

// World z is dropped, so depth has no effect on the result.
Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
  return CameraWorldToScreen(camera).Apply(world.xy());
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* camera, Vector2* local) {
  return ToLocal(rect, CameraWorldToScreen(camera), screen, local);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* camera, Vector3* world) {
  Vector2 local;
  if (!ToLocal(rect, CameraWorldToScreen(camera), screen, &local)) return false;
  // The local point is taken at z 0, in the rectangle's own plane, and so the world point lies on
  // the rectangle even when it is tilted.
  if (world) *world = rect->TransformPoint({local.x, local.y, 0});
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen,
                                                        const Camera* camera) {
  Vector2 local;
  return ToLocal(rect, CameraWorldToScreen(camera), screen, &local) && Contains(rect->rect(), local);
}

}  // namespace engine
