/*
 * Fits root canvases to the screen or to a camera's view, and works out their scale and the map
 * from world to screen pixels. UpdatePlacement does this for roots only and stores worldToScreen_
 * and hasCameraView_; a nested canvas gets the map from its root. OnEnable registers the canvas
 * with UiSystem and then places it at once, so the map is set before the next update.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/ui/CanvasCamera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Keeps zero and negative sizes out of the divisions and logarithms below.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  float rw = screen.x / referenceResolution.x;
  float rh = screen.y / referenceResolution.y;
  // With a 1920 by 1080 reference and a 2880 by 1080 screen the ratios are 1.5 and 1: Expand gives
  // 1, Shrink 1.5, and a match of 0.5 about 1.22.
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(rw, rh);
    case ScreenMatchMode::Shrink: return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blending in log space keeps the result symmetric: a screen twice as wide and half as tall as
  // the reference gives 1 at a match of 0.5.
  float t = Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(Mathf::LerpUnclamped(std::log2(rw), std::log2(rh), t));
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// A disabled canvas further up does not count, so the ones below it act as roots.
bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>())
      if (c->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* found = this;
  // Keeps climbing after a match, so the outermost enabled canvas wins.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>())
      if (c->enabled()) found = c;
  return found;
}

float Canvas::scaleFactor() const {
  // Reads the scaler on this object only; a nested canvas without one gets 1, whatever its root
  // uses.
  if (auto* s = gameObject()->GetComponent<CanvasScaler>(); s && s->enabled())
    return s->ComputeScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  return 1.0f;
}

float Canvas::referencePixelsPerUnit() const {
  if (auto* s = gameObject()->GetComponent<CanvasScaler>(); s && s->enabled()) return s->referencePixelsPerUnit;
  return 100.0f;
}

UiAffine Canvas::worldToScreen() const {
  // Goes one step at most, since the canvas found has no enabled canvas above it.
  if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->worldToScreen();
  return worldToScreen_;
}

Vector3 Canvas::ScreenToWorldPoint(Vector2 screen) const {
  auto inv = worldToScreen().Inverse();
  // A flattened map has no inverse; the screen point is then returned unchanged.
  Vector2 w = inv ? inv->Apply(screen) : screen;
  return {w.x, w.y, transform()->position().z};
}

void Canvas::UpdatePlacement() {
  if (!isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  float s = scaleFactor();
  std::optional<CanvasCameraView> view;
  // A camera mode that finds no view is placed like an overlay below.
  if (renderMode != RenderMode::ScreenSpaceOverlay) view = ViewOfCameraOrMain(worldCamera);
  hasCameraView_ = view.has_value();

  // A world space canvas keeps its own size and transform; only the map follows the camera.
  if (renderMode == RenderMode::WorldSpace) {
    worldToScreen_ = view ? view->worldToScreen : UiAffine{};
    return;
  }
  Rect area = view ? view->pixelRect : Rect(0, 0, screen.x, screen.y);
  // Pixels divided by scale: 1920 pixels at a scale of 1.5 make 1280 units.
  Vector2 size{area.width / s, area.height / s};
  // Each setter runs only on a real difference, so an unchanged canvas sets nothing.
  if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
  if (rt->anchorMin() != rt->anchorMax()) rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);

  Vector3 position;
  Quaternion rotation;
  float worldPerUnit;
  if (view) {
    position = view->position + view->forward * planeDistance;
    rotation = view->rotation;
    worldPerUnit = view->unitsPerPixel * s;
    worldToScreen_ = view->worldToScreen;
  } else {
    // An overlay's world units are pixels, hence the identity map.
    Vector2 c = area.center();
    position = {c.x, c.y, 0};
    worldPerUnit = s;
    worldToScreen_ = UiAffine{};
  }
  Transform* parent = rt->parent();
  Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
  // Divides the parent's scale out: 2 wanted under a parent of 4 gives 0.5. A parent axis of 0
  // gives 0 instead of infinity.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  Vector3 scale{div(worldPerUnit, ps.x), div(worldPerUnit, ps.y), div(worldPerUnit, ps.z)};
  if (rt->localScale() != scale) rt->SetLocalScale(scale);
  if (!(rt->rotation() == rotation)) rt->SetRotation(rotation);
  if (rt->position() != position) rt->SetPosition(position);
}

void Canvas::Awake() {
  if (!rectTransform()) Log::Error("Canvas on " + gameObject()->name + " needs a RectTransform; it draws nothing");
}

void Canvas::OnEnable() {
  UiSystem::Get().Register(this);
  UpdatePlacement();
}

void Canvas::OnDisable() {
  // Find may return null, and then there is nothing to unregister from.
  if (UiSystem* s = UiSystem::Find()) s->Unregister(this);
}

void Canvas::ForceUpdateCanvases() {
  if (UiSystem* s = UiSystem::Find()) s->UpdateAll();
}

std::vector<Canvas*> Canvas::RootCanvases() {
  UiSystem* s = UiSystem::Find();
  return s ? s->SortedRoots() : std::vector<Canvas*>{};
}

}  // namespace engine
