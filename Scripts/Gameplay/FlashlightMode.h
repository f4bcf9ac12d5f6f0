/*
 * Declares the behaviour that keeps the light's target, the press state and the zoom reference
 * between frames.
 */
#pragma once
// Flashlight levels: the scene is dark except a light spot that follows the finger.
#include "Scripts/Audio/AudioConfig.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class CameraDrag;

class FlashlightMode : public engine::Behaviour {
  ENGINE_COMPONENT(FlashlightMode)
 public:
  bool isInteractuable = true;
  engine::Ref<CameraDrag> camDrag;
  engine::Ref<engine::GameObject> lightZone;
  // The light's lift over the finger at the starting zoom; it nears 1 unit up as the camera zooms
  // in.
  engine::Vector3 offset{0, 1.6f, 0};
  float smooth = 0.5f;
  // Measured in pointer coordinates on the screen, not in world units.
  float tolerance = 10;
  Varnock::Skelby::AudioConfigPtr flashlightOnSfx;
  bool isTouchingCanvas = false;
  // Cleared once the press strays past the tolerance, even if the finger is still over the light.
  bool touchInsideLintern = false;
  engine::Vector3 targetPosition;
  engine::Vector3 startMousePosition;
  float startCameraSize = 0;

  bool isActive() const { return isActive_; }
  engine::GameObject* LightZone() const { return lightZone.get(); }
  void Activate();
  void Deactivate();
  void SetPosition(engine::Vector3 pos) { targetPosition = pos; }
  static bool IsPointerOverUIElement(engine::Vector2 screenPoint);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool isActive_ = false;
};
