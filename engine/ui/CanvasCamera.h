#pragma once
// What a canvas needs to know of the camera it stands in front of.
#include <optional>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/ui/Affine2D.h"

namespace engine {

class Camera;

struct CanvasCameraView {
  Vector3 position;
  Quaternion rotation;
  Vector3 forward;
  Rect pixelRect;       // the camera's part of the screen, pixels, origin bottom-left
  float unitsPerPixel;  // world units per screen pixel
  UiAffine worldToScreen;
};

/// The view of `camera`; empty when it is null or not usable.
std::optional<CanvasCameraView> ViewOfCamera(const Camera* camera);
/// The view of the camera behind a handle, or of the main camera when the handle is empty.
std::optional<CanvasCameraView> ViewOfCameraOrMain(const Ref<Camera>& camera);

}  // namespace engine
