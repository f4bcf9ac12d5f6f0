#pragma once
// Pans the play camera with one finger (or the mouse), pinch-zooms it with two (or the mouse wheel),
// and keeps the view inside the background, with extra room on the left behind the side bar.
#include <functional>
#include <memory>

#include "Scripts/PinchZoom.h"
#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine
class TouchManager;

class CameraDrag : public engine::Behaviour {
  ENGINE_COMPONENT(CameraDrag)
 public:
  bool inverse = false;
  bool active = true;
  engine::Ref<TouchManager> touchManager;
  engine::Ref<engine::SpriteRenderer> background;
  float zoomOutMin = 1;
  float dragSpeed = 2;
  float flashlightDragSpeed = 4;
  float dragSmooth = 0.1f;
  engine::Ref<engine::Image> leftBar;
  float smoothZoom = 0.1f;
  /// Zoom steps per mouse-wheel notch, as a fraction of the current size (desktop).
  float wheelZoomStep = 0.12f;
  engine::Bounds bgBounds;
  engine::Vector2 cameraBounds;
  std::shared_ptr<PinchZoom> pinchZoom;
  engine::Vector3 mouseStart;
  engine::Vector3 cameraStart;
  bool clickOnCanvas = false;
  /// How far the camera may pan past the background's edge behind the objective bar, world units;
  /// the bar stands at the right edge when `extentOnRight`.
  float extent = 0;
  bool extentOnRight = false;
  float zoomOutMax = 0;

  float ZoomOutMin() const { return zoomOutMin; }
  /// Seconds of every glide (GoTo, MoveTo).
  static constexpr float kGlideSeconds = 0.6f;
  void GoTo(engine::Vector3 pos);
  void MoveTo(engine::Transform* target, engine::Vector3 pos, std::function<void()> onComplete, bool ignoreFixed);
  float CalculateMaxCameraSize() const;
  void RefreshBound();
  /// True when an interface element lies under the screen point (its collider, or any element the
  /// interface hit test reaches).
  static bool CheckCanvas(engine::Vector3 pos);

  // Pan limits from the stored bounds.
  float minX() const { return bgBounds.center.x - bgBounds.extents.x + cameraBounds.x - (extentOnRight ? 0 : extent); }
  float maxX() const { return bgBounds.center.x + bgBounds.extents.x - cameraBounds.x + (extentOnRight ? extent : 0); }
  float minY() const { return bgBounds.center.y - bgBounds.extents.y + cameraBounds.y; }
  float maxY() const { return bgBounds.center.y + bgBounds.extents.y - cameraBounds.y; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Pan();
  void WheelZoom(float notches);
  static float ClampValue(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
  bool started_ = false;
};
