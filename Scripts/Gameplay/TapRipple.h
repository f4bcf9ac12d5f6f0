#pragma once
// A small ring that spreads and fades where a tap met bare picture, with a soft sound: the child
// sees that the tap was heard. One ring serves every tap: a new tap moves it and starts it over.
#include "Scripts/Audio/AudioConfig.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {
class SpriteRenderer;
}

class TapRipple : public engine::Behaviour {
  ENGINE_COMPONENT(TapRipple)
 public:
  engine::Ref<engine::SpriteRenderer> ring;
  /// A second, smaller ring that follows the first, as on water (optional).
  engine::Ref<engine::SpriteRenderer> echo;
  /// World units across at the start and at the end of the spread.
  float startSize = 0.3f;
  float endSize = 1.9f;
  float seconds = 0.6f;
  float startAlpha = 1.0f;
  Varnock::Skelby::AudioConfigPtr sfx;

  /// Spreads the ring from the world point `at`, cutting short a ripple still spreading.
  void Show(engine::Vector3 at);
  bool spreading() const { return tween_.IsActive(); }

 protected:
  void Awake() override;

 private:
  static void SetSize(engine::SpriteRenderer* r, float size);
  void Pose(float p);
  engine::Tween tween_;
};
