#pragma once
// The play scene's own controls beside the hint button: the home button that is held to leave,
// and the zoom buttons (+, -, the whole picture); the double tap on the picture zooms in too.
// They sit in the right bar, so they leave the screen with it when the level is complete.
namespace engine {
class RectTransform;
}
class CameraDrag;
class CompletedPanel;
class HoldToExit;
class ItemsDetector;
class ObjectiveBar;
class ZoomButtons;

namespace PlayControls {

struct Controls {
  HoldToExit* home = nullptr;
  ZoomButtons* zoom = nullptr;
};

/// Builds the controls in `rightBar` (the hint button's bar, at the screen's top right corner).
Controls Build(engine::RectTransform* rightBar);
/// Wires them to the camera, the completion panel's way home, the double tap of `detector`, and
/// the end of the level (the home button then leaves the screen with the bar; Escape still works).
void Connect(const Controls& controls, CameraDrag* camera, CompletedPanel* completed, ItemsDetector* detector,
             ObjectiveBar* objectives);

}  // namespace PlayControls
