#pragma once
// Plays the level by itself, for headless runs and checks: it closes open dialogues, glides the
// camera to each wanted object and taps it, through the same pointer input a player's finger gives.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class Autoplay : public engine::Behaviour {
  ENGINE_COMPONENT(Autoplay)
 public:
  /// Stop tapping after this many finds (-1: no limit).
  int maxFinds = -1;
  /// Seconds between actions, so that animations and flights can be seen in screenshots.
  float pause = 0.35f;
  int finds() const { return finds_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Act();
  void Tap(engine::Vector2 screen);
  int systemId_ = 0;
  int finds_ = 0;
  int phase_ = 0;  // 0 idle, 1 pressed (release next frame)
  int coveredTries_ = 0;
  engine::Vector2 tapAt_;
  double nextAction_ = 0;
};
