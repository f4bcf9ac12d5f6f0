#include "engine/ui/CanvasCamera.h"

namespace engine {

std::optional<CanvasCameraView> ViewOfCamera(const Camera*) { return std::nullopt; }
std::optional<CanvasCameraView> ViewOfCameraOrMain(const Ref<Camera>&) { return std::nullopt; }

}  // namespace engine
