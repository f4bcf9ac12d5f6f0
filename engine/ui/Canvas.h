#pragma once
// The root of an interface: a rectangle the size of the screen (in canvas units) whose elements
// are drawn after the world and hit-tested by the event system.
//
// Render modes:
//   ScreenSpaceOverlay  world units are screen pixels (origin bottom-left); drawn over everything.
//   ScreenSpaceCamera   the canvas stands in front of a camera and fills its view, so elements
//                       have world positions in the camera's world (a found object can fly to a
//                       slot); it follows the camera each frame.
//   WorldSpace          placed by its own transform and seen through a camera.
// A CanvasScaler on the same object sets how many screen pixels one canvas unit covers.
// Canvases are drawn by sorting order (overlays after the others); a canvas nested in another is
// drawn as part of its root.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Affine2D.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
  ENGINE_COMPONENT(Canvas)
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// The camera of ScreenSpaceCamera and WorldSpace canvases; empty: the main camera (and, with
  /// no camera at all, the canvas behaves as an overlay).
  Ref<Camera> worldCamera;
  /// Distance in front of the camera of a ScreenSpaceCamera canvas, world units.
  float planeDistance = 100.0f;
  int sortingOrder = 0;

  RectTransform* rectTransform() const;
  bool isRootCanvas() const;
  /// The outermost enabled canvas above (or this one).
  Canvas* rootCanvas();
  /// Screen pixels per canvas unit (from the CanvasScaler; 1 without one).
  float scaleFactor() const;
  /// Canvas units per sprite unit, for native image sizes (from the CanvasScaler; 100 without).
  float referencePixelsPerUnit() const;

  /// Where world points of this canvas land on the screen (pixels, origin bottom-left).
  UiAffine worldToScreen() const;
  Vector2 WorldToScreenPoint(Vector3 world) const { return worldToScreen().Apply(world.xy()); }
  /// The world point of this canvas's plane under a screen point.
  Vector3 ScreenToWorldPoint(Vector2 screen) const;

  /// Sizes and places the root rectangle from the screen (and camera) now.
  void UpdatePlacement();
  /// Places every canvas and runs the layout of every canvas now.
  static void ForceUpdateCanvases();
  /// The enabled root canvases of the running engine, in drawing order.
  static std::vector<Canvas*> RootCanvases();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  UiAffine worldToScreen_;
  bool hasCameraView_ = false;
};

}  // namespace engine
