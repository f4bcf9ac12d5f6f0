#pragma once
// A soft ring of light that pulses around a hinted object while it shakes, once the camera has
// glided there: the child's eye is led to it even when it is small or half hidden. It follows the
// object and goes when the hint ends.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class SpriteRenderer;
}
class Item;

class HintRing : public engine::Behaviour {
  ENGINE_COMPONENT(HintRing)
 public:
  engine::Ref<engine::SpriteRenderer> ring;
  /// Seconds from the hint to the ring's first light: the camera's glide to the object.
  float delay = 0.6f;
  /// Seconds of one pulse (out and back).
  float pulseSeconds = 1.0f;
  /// The ring's width over the object's larger side, and how much more a pulse spreads it.
  float sizeFactor = 1.55f;
  float spread = 0.14f;
  float lowAlpha = 0.35f;
  float highAlpha = 0.9f;
  engine::Color color{1.0f, 0.93f, 0.5f, 1};

  /// Lights the ring around `item` after `delay` (at once again for a new object).
  void ShowAround(Item* item);
  void Hide();
  Item* target() const;
  /// The ring's light now (0 while it waits or when hidden).
  float alpha() const;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<Item> target_;
  float since_ = 0;      // seconds since ShowAround
  float baseScale_ = 1;  // the ring's scale at rest around this object
};
