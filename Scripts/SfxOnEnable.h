#pragma once
// Plays a sound (or starts a music) whenever its scene object becomes active: once when the
// scene starts with it active, and again on every later showing.
#include "Scripts/Audio/AudioConfig.h"
#include "engine/core/Component.h"

namespace Varnock::Skelby {

class SfxOnEnable : public engine::Behaviour {
  ENGINE_COMPONENT(SfxOnEnable)

 public:
  SfxOnEnable() = default;
  SfxOnEnable(const SfxOnEnable& other) : Behaviour(other), sfx(other.sfx), isMusic(other.isMusic) {}

  AudioConfigPtr sfx;
  bool isMusic = false;
  /// Passed its first frame (not stored with the scene).
  bool alreadyStarted = false;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void Play();
};

}  // namespace Varnock::Skelby
