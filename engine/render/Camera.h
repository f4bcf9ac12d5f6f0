#pragma once
// The orthographic camera. Its transform places it (scale is ignored); it looks along its own +z
// (world +z when unrotated), so a camera at z = -10 sees objects at z >= -10 + near.
//
// Coordinates:
//   screen    pixels of the output, origin bottom-left, y up; z = world distance in front of the camera
//   viewport  0..1 over the camera's viewport rectangle `rect`, origin bottom-left; z as for screen
//   world     scene units
// `orthographicSize` is half the view height in world units; the view width is that times `aspect()`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/Ray.h"

namespace engine {

class Camera : public Behaviour {
  ENGINE_COMPONENT(Camera)
 public:
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Viewport rectangle in 0..1 of the screen (x, y, width, height).
  Rect rect{0, 0, 1, 1};
  /// Cameras draw in increasing depth (equal depths in the order they were enabled).
  float depth = 0.0f;
  /// Bit i set: objects on layer i are drawn.
  int cullingMask = ~0;

  /// The first enabled camera on an object tagged "MainCamera"; when none is tagged, the first
  /// enabled camera; null when there is none.
  static Camera* main();
  /// Enabled cameras in drawing order.
  static std::vector<Camera*> allCameras();

  /// Width / height of the view: the viewport's pixel shape unless set explicitly.
  float aspect() const;
  void SetAspect(float value) { aspectOverride_ = value; }
  void ResetAspect() { aspectOverride_ = 0; }
  /// The viewport in screen pixels.
  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  /// The ray through a screen point: from the near plane, along the view direction.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  /// Camera space in the GL convention (looking down -z), and the orthographic projection from
  /// it to normalised device coordinates (-1..1 over the view).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
  Matrix4x4 projectionMatrix() const;

  /// Half the view's width and height in world units.
  Vector2 halfExtents() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspectOverride_ = 0;
};

}  // namespace engine
