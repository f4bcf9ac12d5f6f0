#pragma once
// Pans the play camera with one finger (or the mouse), pinch-zooms it with two (or the mouse wheel),
// and keeps the view inside the background, with extra room behind the objective bar.
#include <algorithm>
#include <functional>
#include <memory>

#include "Scripts/PinchZoom.h"
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/tween/Tween.h"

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
  /// How far the camera may pan past the background's edge behind the objective bar, world units:
  /// up to the bar's inner edge. The bar stands at the right edge when `extentOnRight`.
  float extent = 0;
  bool extentOnRight = false;
  float zoomOutMax = 0;

  float ZoomOutMin() const { return zoomOutMin; }
  /// Seconds of every glide (GoTo, MoveTo, the zooms below).
  static constexpr float kGlideSeconds = 0.6f;
  /// The length of the next glide: every camera move goes through here, so that one setting can
  /// make them all shorter (or instant).
  float GlideSeconds() const { return kGlideSeconds; }
  void GoTo(engine::Vector3 pos);
  void MoveTo(engine::Transform* target, engine::Vector3 pos, std::function<void()> onComplete, bool ignoreFixed);

  // Zooms without pinching (buttons, a double tap): each glides to a size within
  // [zoomOutMin, zoomOutMax] and a position within the limits at that size. A zoom asked for
  // while one glides goes on from where that one was heading; none starts while a hint's glide
  // has the camera.
  /// The size times `factor` (under 1 zooms in), about the view's middle.
  void ZoomBy(float factor);
  /// The size times `factor`, with the view's middle on the world point `spot`.
  void ZoomAt(engine::Vector3 spot, float factor);
  /// As much of the picture as the camera shows: the largest size, on the background's middle.
  void ShowWholePicture();
  bool CanZoomIn() const;
  bool CanZoomOut() const;
  /// False once the view is (or is gliding to) the whole picture.
  bool CanShowWholePicture() const;
  bool zooming() const { return zooming_; }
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
  void KeepOnThePicture();
  void WheelZoom(float notches);
  static float ClampValue(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
  struct Limits {
    float minX, maxX, minY, maxY;
  };
  /// The pan limits the view would have at orthographic size `size`.
  Limits LimitsAt(float size) const;
  float LargestSize() const { return std::max(zoomOutMin, zoomOutMax); }
  /// The size the view is at, or is gliding to.
  float GoalSize() const;
  engine::Vector3 GoalPosition() const;
  engine::Vector3 WholePicturePosition() const;
  void GlideZoom(float size, engine::Vector3 centre);
  bool started_ = false;
  bool zooming_ = false;
  float zoomGoal_ = 0;
  engine::Vector3 zoomGoalPosition_;
  engine::Tween zoomTween_;
};
