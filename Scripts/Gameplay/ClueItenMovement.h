#pragma once
// Shakes a hinted object: a wobble with a slight swell, a shake sound and a pause, looping until
// the object is found.
#include "Scripts/Audio/AudioConfig.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class HintRing;
class Item;

class ClueItenMovement : public engine::Behaviour {
  ENGINE_COMPONENT(ClueItenMovement)
 public:
  static constexpr const char* tweenID = "ClueMovement";
  int cycle = 2;
  float duration = 1;
  float shakeAngle = 24;
  float incrementScale = 0.1f;
  float intertvaleTime = 0.6f;
  Varnock::Skelby::AudioConfigPtr shakeSfx;
  /// The light that rings the shaken object (optional).
  engine::Ref<HintRing> ring;
  engine::Ref<Item> lastItem;
  engine::Vector3 itemRotation;
  engine::Vector3 itemScale;

  void MoveItem(Item* item);
  /// Ends the shake and puts the object back as it was.
  void Stop();

 protected:
  void OnDestroy() override;
};
