#pragma once
// Plays a sound each time a button is clicked. Every click of one button uses the same sound id,
// so a click while all players are busy with an earlier click of a sound that may not overlap
// stays silent.
#include <string>

#include "Scripts/Audio/AudioConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Varnock::Skelby {

class ButtonSFX : public engine::Behaviour {
  ENGINE_COMPONENT(ButtonSFX)

 public:
  bool useCustomId = false;
  std::string customId;
  AudioConfigPtr sfx;
  /// The button whose clicks play the sound; the one on this object when left empty.
  engine::Ref<engine::Button> button;

 protected:
  void Start() override;

 private:
  void PlaySfx();
  engine::NotCopied<engine::Subscription> click_;
};

}  // namespace Varnock::Skelby
