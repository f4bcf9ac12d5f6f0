#pragma once
// The play scene's hints and panels, beyond the level itself: the hint button (in the right bar)
// and the hints it gives, the look-around hint, the flashlight, the dialogue popup and the
// completion panel, and their wiring.
#include <memory>

#include "engine/core/Object.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class RectTransform;
class SpriteRenderer;
class Transform;
}  // namespace engine
class CameraDrag;
class CluesSystem;
class CompletedPanel;
class LookAroundHint;
class DialogueController;
class FlashlightMode;
class DialoguesCreator;
class ObjectiveBar;

namespace HintsAndPanels {

struct PlaySceneParts {
  engine::RectTransform* canvas = nullptr;
  engine::Camera* camera = nullptr;
  engine::SpriteRenderer* background = nullptr;
  ObjectiveBar* objectives = nullptr;
  engine::Transform* items = nullptr;
  engine::RectTransform* rightBar = nullptr;
  engine::RectTransform* leftBar = nullptr;
  /// Screen pixels a press may move and still be a tap.
  float tapTolerance = 28;
  /// The hint button of the right bar (BuildRightBar); Build gives it the hints.
  engine::Button* hintButton = nullptr;
  // Made by Build.
  DialogueController* dialogue = nullptr;
  engine::GameObject* flashlight = nullptr;
  CluesSystem* clues = nullptr;
  FlashlightMode* flashlightMode = nullptr;
  LookAroundHint* lookAround = nullptr;
  CompletedPanel* completed = nullptr;
};

/// The dialogue catalogue of the running game (made from the content on first use).
std::shared_ptr<DialoguesCreator> Dialogues();
/// The right bar with its hint button, which Build then connects to the hints.
engine::Button* BuildRightBar(engine::RectTransform* rightBar);
void Build(PlaySceneParts& parts);
/// Gives the hints, the flashlight and the drag hint the camera controller, once it exists.
void ConnectCamera(const PlaySceneParts& parts, CameraDrag* camera);

}  // namespace HintsAndPanels
