#pragma once
// How a thing in the picture answers a tap that finds nothing: an object nobody asked for
// wiggles, a tree sways from its foot, a house hops and lands with a squash, each with a soft
// sound. A new tap during a reaction starts it over from the rest pose, so quick taps never pile
// motions or sounds on top of each other; no reaction changes what is found or scored.
#include "Scripts/Audio/AudioConfig.h"
#include "Scripts/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

class TapReaction : public engine::Behaviour {
  ENGINE_COMPONENT(TapReaction)
 public:
  using Motion = SceneryMotion;
  /// The sound id every tap answer plays under: a new answer cuts the one before it short.
  static constexpr const char* kSoundId = "TapReaction";

  Motion motion = Motion::Wiggle;
  float seconds = 0.55f;
  /// Degrees of the first swing (wiggle, sway).
  float angle = 15;
  /// World units of the jump (hop).
  float height = 0.45f;
  Varnock::Skelby::AudioConfigPtr sfx;

  /// Plays the motion and its sound from the rest pose (starting over when one is running).
  void React();
  bool reacting() const { return tween_.IsActive(); }

 protected:
  void OnDisable() override;

 private:
  void Pose(float p);
  void Rest();

  engine::Tween tween_;
  engine::Vector3 restPosition_, restEuler_, restScale_;
  float footDrop_ = 0;  // from the object's position down to its foot, world units
};
