/*
 * Converts points between screen, viewport and world space for an orthographic view, and registers
 * the camera with RenderSystem while it is enabled. The conversions meet in viewport space: screen
 * to world goes through ScreenToViewportPoint and then ViewportToWorldPoint, and the way back
 * mirrors this. The pose and the screen size are read anew at each call, so a result holds only
 * until one of them changes.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
struct Basis {
  Vector3 position, right, up, forward;
};
Basis BasisOf(const Camera& c) {
  Transform* t = c.transform();
  Quaternion q = t->rotation();
  return {t->position(), q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
}
}  // namespace

Camera* Camera::main() {
  std::vector<Camera*> cams = RenderSystem::Cameras();
  for (Camera* c : cams)
    if (c->gameObject()->tag == "MainCamera") return c;
  return cams.empty() ? nullptr : cams.front();
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> cams = RenderSystem::Cameras();
  // The sort must be stable, so that cameras of equal depth keep the order of the list.
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cams;
}

void Camera::OnEnable() { RenderSystem::RegisterCamera(this); }
void Camera::OnDisable() { RenderSystem::UnregisterCamera(this); }

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  Rect p = pixelRect();
  return p.height > 0 ? p.width / p.height : 1.0f;
}

// With size 5 and a 1920 x 1080 viewport this gives about 8.89 by 5.
Vector2 Camera::halfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  Basis b = BasisOf(*this);
  Vector2 half = halfExtents();
  // Viewport 0..1 becomes -1..1 around the camera's position: x = 0.75 with a half width of 8 lies
  // 4 units to the right.
  return b.position + b.right * ((v.x * 2.0f - 1.0f) * half.x) + b.up * ((v.y * 2.0f - 1.0f) * half.y) +
         b.forward * v.z;
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  Basis b = BasisOf(*this);
  Vector2 half = halfExtents();
  // The axes have unit length, so the dot products below are distances along them: 4 units to the
  // right with a half width of 8 gives 4 / 16 + 0.5 = 0.75.
  Vector3 d = w - b.position;
  // A collapsed view (size 0) maps everything to its centre rather than dividing by zero.
  float vx = half.x != 0 ? Vector3::Dot(d, b.right) / (2.0f * half.x) + 0.5f : 0.5f;
  float vy = half.y != 0 ? Vector3::Dot(d, b.up) / (2.0f * half.y) + 0.5f : 0.5f;
  return {vx, vy, Vector3::Dot(d, b.forward)};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect p = pixelRect();
  return {p.width != 0 ? (s.x - p.x) / p.width : 0.0f, p.height != 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect p = pixelRect();
  return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
  Basis b = BasisOf(*this);
  // In an orthographic view rays differ in origin but share one direction; v.z is ignored.
  return Ray(ViewportToWorldPoint({v.x, v.y, nearClipPlane}), b.forward);
}
Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  Transform* t = transform();
  // Unit scale keeps the transform's own scale out of the view.
  Matrix4x4 view = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
  Matrix4x4 flip;  // GL camera space looks down -z
  flip(2, 2) = -1;
  return flip * view;
}

Matrix4x4 Camera::projectionMatrix() const {
  Vector2 half = halfExtents();
  return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
}

}  // namespace engine
