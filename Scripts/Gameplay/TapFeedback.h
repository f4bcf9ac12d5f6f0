#pragma once
// Answers every tap on the picture that finds nothing, without costing anything: an object that
// is not wanted wiggles with the sound of its kind (or the common one), a piece of living scenery
// plays its own reaction, and bare picture shows a ripple where the finger was. The touch
// detector hands it those taps; finds stay the objective bar's.
#include <map>
#include <string>

#include "Scripts/Audio/AudioConfig.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class Item;
class TapReaction;
class TapRipple;

class TapFeedback : public engine::Behaviour {
  ENGINE_COMPONENT(TapFeedback)
 public:
  engine::Ref<TapRipple> ripple;
  /// The sound of an unwanted object whose kind has none of its own.
  Varnock::Skelby::AudioConfigPtr commonSfx;
  /// Sounds of unwanted objects by their Item id.
  std::map<std::string, Varnock::Skelby::AudioConfigPtr> kindSfx;

  /// A tap clicked `item` and nothing wanted it.
  void Unwanted(Item* item);
  /// A tap at this screen point hit no object.
  void Missed(engine::Vector3 screenPoint);
  /// The reacting piece of scenery a tap at this screen point lands on (the one drawn on top).
  static TapReaction* SceneryAt(engine::Vector3 screenPoint);
};
