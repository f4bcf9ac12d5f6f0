#pragma once
// Zoom without pinching: a + and a - button and one that shows the whole picture, each gliding the
// play camera within its limits. A button that can do nothing more (at the nearest or the widest
// view) is greyed out and ignores presses.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
class CameraDrag;

class ZoomButtons : public engine::Behaviour {
  ENGINE_COMPONENT(ZoomButtons)
 public:
  engine::Ref<CameraDrag> camera;
  engine::Ref<engine::Button> zoomIn;
  engine::Ref<engine::Button> zoomOut;
  engine::Ref<engine::Button> wholePicture;
  /// Each button's icon, greyed out with it (the button's tint reaches only its disc).
  engine::Ref<engine::Image> zoomInIcon, zoomOutIcon, wholePictureIcon;
  /// The view's size is multiplied by this for +, divided by it for -.
  float step = 0.7f;
  /// The icons' alpha while their button can do nothing.
  float greyedAlpha = 0.35f;

  void ZoomIn();
  void ZoomOut();
  void ShowWholePicture();

 protected:
  void Start() override;
  void LateUpdate() override;
};
