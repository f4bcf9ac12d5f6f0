/*
 * Subscribes to a button's clicks at Start and plays the sound under the custom id or this
 * component's instance number.
 */
#include "Scripts/Audio/ButtonSFX.h"

#include "engine/core/GameObject.h"

namespace Varnock::Skelby {

void ButtonSFX::Start() {
  if (!button) button = GetComponent<engine::Button>();
  if (button) click_ = button->onClick.Subscribe([this] { PlaySfx(); });
}

void ButtonSFX::PlaySfx() {
  if (!sfx) return;
  sfx->Play(useCustomId ? customId : std::to_string(GetInstanceID()));
}

}  // namespace Varnock::Skelby
