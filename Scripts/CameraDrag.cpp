#include "Scripts/CameraDrag.h"

#include "Scripts/GameModes.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/TouchManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
// The name of a dark mode anywhere in the id, as the game has always read it: a stage segment
// holding one would turn the drag around in every mode (the content check forbids those).
bool SearchedInTheDark(const std::string& levelId) {
  for (const GameModeRow& row : kGameModes)
    if (row.lighting == Lighting::Dark && levelId.find(row.name) != std::string::npos) return true;
  return false;
}
}  // namespace

void CameraDrag::Awake() {
  // The largest size is taken from the background as the scene was built (the scene builder
  // authors it with the chosen level's background).
  active = true;
  if (background) bgBounds = background->bounds();
  if (Camera* cam = Camera::main()) cameraBounds = {cam->orthographicSize * cam->aspect(), cam->orthographicSize};
  GameManager* gm = GameManager::Instance.get();
  if (gm && gm->currentLevel && SearchedInTheDark(gm->currentLevel->id)) {
    inverse = true;
    dragSpeed = flashlightDragSpeed;
  }
  zoomOutMax = CalculateMaxCameraSize();
  pinchZoom = std::make_shared<PinchZoom>();
  started_ = true;
}

float CameraDrag::CalculateMaxCameraSize() const {
  float screenRatio = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  Vector3 size = bgBounds.size();
  float targetRatio = size.y != 0 ? size.x / size.y : 1.0f;
  Log::Info(Format("screenRatio [{0}] targetRatio [{1}]", screenRatio, targetRatio));
  float result = screenRatio <= targetRatio ? size.y * 0.5f : size.y * 0.5f * targetRatio / screenRatio;
  Log::Info(Format("size [{0}] BackgroundSize.y [{1}] ", result, size.y));
  return result;
}

void CameraDrag::RefreshBound() {
  Camera* cam = Camera::main();
  if (background) bgBounds = background->bounds();
  if (!cam) return;
  cameraBounds = {cam->orthographicSize * cam->aspect(), cam->orthographicSize};
  Vector3 a = cam->ScreenToWorldPoint({0, 0, 0});
  if (Transform* bar = leftBar ? leftBar->transform() : nullptr) {
    // Measured on the screen: the bar's position and its width both in pixels. The bar's canvas
    // scales with the screen, so its own units are pixels only on a 1080-line screen.
    auto* rt = dynamic_cast<RectTransform*>(bar);
    float w = rt ? rt->rect().width : 0.0f;
    Canvas* canvas = leftBar->canvas() ? leftBar->canvas()->rootCanvas() : nullptr;
    auto toScreen = [canvas](Vector3 world) { return canvas ? canvas->WorldToScreenPoint(world) : world.xy(); };
    Vector2 p = toScreen(bar->position());
    float wPixels = std::fabs(toScreen(bar->TransformPoint({w, 0, 0})).x - toScreen(bar->TransformPoint({0, 0, 0})).x);
    // The bar's pivot is on its outer edge, at the left or the right of the screen. The picture's
    // edge may come up to the bar's inner edge, so that what lay behind the bar is all in the
    // open, and no farther: past it the backdrop would show between the bar and the picture.
    extentOnRight = rt && rt->pivot().x > 0.5f;
    if (extentOnRight) a = cam->ScreenToWorldPoint({static_cast<float>(Screen::width()), 0, 0});
    Vector3 b = cam->ScreenToWorldPoint({p.x + (extentOnRight ? -1.0f : 1.0f) * wPixels, p.y, 0});
    extent = std::fabs(a.x - b.x);
  } else {
    extent = 0;
  }
}

bool CameraDrag::CheckCanvas(Vector3 pos) {
  // Any element the interface's own hit test reaches counts as well: popups and panels carry no
  // collider, and a press on them must never move the scene behind.
  for (const RaycastResult& hit : EventSystem::RaycastAll(pos.xy()))
    if (hit.graphic) return true;
  Camera* cam = Camera::main();
  if (!cam) return false;
  Ray ray = cam->ScreenPointToRay({pos.x, pos.y, 0});
  for (const RaycastHit2D& hit : Physics2D::RaycastAll(ray.origin.xy(), ray.direction.xy()))
    if (hit.collider->GetComponent<Graphic>()) return true;
  return false;
}

void CameraDrag::LateUpdate() {
  if (!active || !started_) return;
  RefreshBound();
  Camera* cam = Camera::main();
  if (!cam) return;
  const auto* tm = touchManager.get();
  size_t touches = tm ? tm->GetPositions().size() : 0;
  if (touches == 2 && !CheckCanvas(Input::mousePosition())) {
    pinchZoom->Execute(zoomOutMin, zoomOutMax, smoothZoom);
    // The camera keeps its own depth: a pinch may come before any press has recorded one.
    Vector3 p = transform()->position();
    transform()->SetPosition({ClampValue(p.x, minX(), maxX()), ClampValue(p.y, minY(), maxY()), p.z});
    return;
  }
  pinchZoom->Stop();
  float wheel = Input::mouseScrollDelta();
  if (wheel != 0 && touches == 0 && !CheckCanvas(Input::mousePosition())) WheelZoom(wheel);
  Pan();
  KeepOnThePicture();
}

void CameraDrag::KeepOnThePicture() {
  // A pan, a pinch and a glide each end within the limits; this keeps a view that starts outside
  // them from showing the backdrop until the first drag.
  Vector3 p = transform()->position();
  Vector3 inside{ClampValue(p.x, minX(), maxX()), ClampValue(p.y, minY(), maxY()), p.z};
  if (inside.x != p.x || inside.y != p.y) transform()->SetPosition(inside);
}

void CameraDrag::Pan() {
  Camera* cam = Camera::main();
  Vector3 pointer = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    mouseStart = pointer;
    cameraStart = transform()->position();
    clickOnCanvas = CheckCanvas(mouseStart);
    return;
  }
  if (!Input::GetMouseButton(0) || clickOnCanvas || CheckCanvas(mouseStart)) {
    clickOnCanvas = true;
    return;
  }
  Vector4 d{(pointer.x - mouseStart.x) / Screen::width(), (pointer.y - mouseStart.y) / Screen::height(),
            pointer.z - mouseStart.z, 0};
  Vector4 v = cam->projectionMatrix().inverse() * d;
  float s = inverse ? -1.0f : 1.0f;
  Vector3 target{ClampValue(cameraStart.x - v.x * dragSpeed * s, minX(), maxX()),
                 ClampValue(cameraStart.y - v.y * dragSpeed * s, minY(), maxY()), cameraStart.z};
  float t = Mathf::Clamp01(Time::deltaTime() * dragSmooth);
  Vector3 cur = transform()->position();
  transform()->SetPosition(cur + (target - cur) * t);
}

void CameraDrag::WheelZoom(float notches) {
  // Zooms about the pointer: the world point under it stays under it.
  Camera* cam = Camera::main();
  Vector3 pointer = Input::mousePosition();
  Vector3 before = cam->ScreenToWorldPoint(pointer);
  float size = cam->orthographicSize * (1.0f - wheelZoomStep * notches);
  cam->orthographicSize = Mathf::Clamp(size, zoomOutMin, std::max(zoomOutMin, zoomOutMax));
  Vector3 after = cam->ScreenToWorldPoint(pointer);
  RefreshBound();
  Vector3 p = transform()->position() + (before - after);
  transform()->SetPosition({ClampValue(p.x, minX(), maxX()), ClampValue(p.y, minY(), maxY()), p.z});
  // A drag in progress continues from here.
  mouseStart = pointer;
  cameraStart = transform()->position();
}

void CameraDrag::GoTo(Vector3 pos) {
  if (zooming_) {
    // The hint wins: the zoom stops where it is, and the hint's glide is clamped to that size.
    zoomTween_.Kill();
    zooming_ = false;
    RefreshBound();
  }
  active = false;
  Ref<CameraDrag> self(this);
  MoveTo(
      transform(), pos,
      [self] {
        if (self) self->active = true;
      },
      false);
}

void CameraDrag::MoveTo(Transform* target, Vector3 pos, std::function<void()> onComplete, bool ignoreFixed) {
  if (!target) return;
  float z = target->position().z;
  if (!ignoreFixed) {
    pos.x = ClampValue(pos.x, minX(), maxX());
    pos.y = ClampValue(pos.y, minY(), maxY());
  }
  auto tween = Tweens::Move(target, {pos.x, pos.y, z}, GlideSeconds());
  if (onComplete) tween.OnComplete(std::move(onComplete));
}

CameraDrag::Limits CameraDrag::LimitsAt(float size) const {
  Camera* cam = Camera::main();
  float aspect = cam ? cam->aspect() : 1.0f;
  // The room behind the left bar is a share of the screen, so it grows and shrinks with the view.
  float room = cameraBounds.y > 0 ? extent * size / cameraBounds.y : extent;
  Vector3 c = bgBounds.center, e = bgBounds.extents;
  return {c.x - e.x + size * aspect - room, c.x + e.x - size * aspect, c.y - e.y + size, c.y + e.y - size};
}

float CameraDrag::GoalSize() const {
  if (zooming_) return zoomGoal_;
  Camera* cam = Camera::main();
  return cam ? cam->orthographicSize : 0.0f;
}

Vector3 CameraDrag::GoalPosition() const { return zooming_ ? zoomGoalPosition_ : transform()->position(); }

Vector3 CameraDrag::WholePicturePosition() const {
  Limits l = LimitsAt(LargestSize());
  Vector3 p = transform()->position();
  return {ClampValue(bgBounds.center.x, l.minX, l.maxX), ClampValue(bgBounds.center.y, l.minY, l.maxY), p.z};
}

namespace {
// Sizes and positions this close count as equal: a glide ends on its values exactly, and a
// button must not stay lit for a step too small to see.
constexpr float kZoomSlack = 1e-3f;
}  // namespace

bool CameraDrag::CanZoomIn() const { return started_ && GoalSize() > zoomOutMin + kZoomSlack; }

bool CameraDrag::CanZoomOut() const { return started_ && GoalSize() < LargestSize() - kZoomSlack; }

bool CameraDrag::CanShowWholePicture() const {
  if (!started_) return false;
  if (CanZoomOut()) return true;
  Vector3 at = GoalPosition(), whole = WholePicturePosition();
  return std::fabs(at.x - whole.x) > kZoomSlack || std::fabs(at.y - whole.y) > kZoomSlack;
}

void CameraDrag::ZoomBy(float factor) {
  if (zooming_) {
    GlideZoom(zoomGoal_ * factor, zoomGoalPosition_);
    return;
  }
  GlideZoom(GoalSize() * factor, transform()->position());
}

void CameraDrag::ZoomAt(Vector3 spot, float factor) { GlideZoom(GoalSize() * factor, spot); }

void CameraDrag::ShowWholePicture() { GlideZoom(LargestSize(), WholePicturePosition()); }

void CameraDrag::GlideZoom(float size, Vector3 centre) {
  Camera* cam = Camera::main();
  if (!cam || !started_) return;
  if (!active && !zooming_) return;  // a hint's glide (or a flight of the view) has the camera
  if (!zooming_) RefreshBound();
  size = ClampValue(size, zoomOutMin, LargestSize());
  Limits l = LimitsAt(size);
  const Vector3 from = transform()->position();
  const Vector3 to{ClampValue(centre.x, l.minX, l.maxX), ClampValue(centre.y, l.minY, l.maxY), from.z};
  const float fromSize = cam->orthographicSize;
  zoomTween_.Kill();
  zooming_ = true;
  active = false;  // no drag or pinch fights the glide
  zoomGoal_ = size;
  zoomGoalPosition_ = to;
  Ref<CameraDrag> self(this);
  Ref<Camera> camera(cam);
  zoomTween_ =
      Tweens::Value(
          0, 1, GlideSeconds(),
          [self, camera, from, to, fromSize, size](float t) {
            if (!self || !camera) return;
            float now = fromSize + (size - fromSize) * t;
            camera->orthographicSize = now;
            // Both ends lie within their limits; on the way the view stays inside
            // the limits of the size it has.
            Limits at = self->LimitsAt(now);
            Vector3 p = from + (to - from) * t;
            self->transform()->SetPosition({ClampValue(p.x, at.minX, at.maxX), ClampValue(p.y, at.minY, at.maxY), p.z});
          })
          .SetTarget(this)
          .OnComplete([self] {
            if (!self) return;
            self->zooming_ = false;
            self->active = true;
            // A drag goes on from here, not from where the view was before the zoom.
            self->mouseStart = Input::mousePosition();
            self->cameraStart = self->transform()->position();
          });
}
