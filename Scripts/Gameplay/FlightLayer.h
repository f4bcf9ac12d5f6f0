#pragma once
// Found objects on their way to the objective bar, and their sparkles, are drawn above everything
// in the play scene: the left bar they fly into is an interface element, and the interface (and
// the flashlight's darkness) would otherwise hide them. Objects on the flight layer are left out
// of the main camera's world drawing and drawn through that camera after the interface.
#include "engine/core/Component.h"

class FlightLayer : public engine::Behaviour {
  ENGINE_COMPONENT(FlightLayer)
 public:
  /// The object layer of flying objects.
  static constexpr int kLayer = 8;
  /// A camera's culling mask without the flight layer.
  static constexpr int kWorldMask = ~(1 << kLayer);

  /// Puts `go` and everything under it on the flight layer.
  static void Lift(engine::GameObject* go);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int drawLayer_ = 0;
};
