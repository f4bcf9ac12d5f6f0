/*
 * Reads a camera into the plain values a canvas is placed by, or gives nothing without a usable
 * camera.
 */
#include "engine/ui/CanvasCamera.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

std::optional<CanvasCameraView> ViewOfCamera(const Camera* camera) {
  if (!camera) return std::nullopt;
  Rect pixels = camera->pixelRect();
  if (pixels.width <= 0 || pixels.height <= 0) return std::nullopt;
  CanvasCameraView v;
  v.position = camera->transform()->position();
  v.rotation = camera->transform()->rotation();
  v.forward = camera->transform()->forward();
  v.pixelRect = pixels;
  // orthographicSize is half the visible height: size 5 over 1000 pixels gives 0.01. The check
  // above keeps the divisor positive.
  v.unitsPerPixel = 2.0f * camera->orthographicSize / pixels.height;
  v.worldToScreen = RenderSystem::ScreenFromWorld(*camera);
  return v;
}

std::optional<CanvasCameraView> ViewOfCameraOrMain(const Ref<Camera>& camera) {
  const Camera* c = camera.get();
  if (!c) c = Camera::main();
  return ViewOfCamera(c);
}

}  // namespace engine
