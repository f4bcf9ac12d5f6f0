#pragma once
// Puts the sound triggers on the objects a scene builder makes: a ButtonSFX on a button, an
// SfxOnEnable on something that pops up; and finds the sounds builders set on components. The
// sounds come from the audio manager's catalogue by name; a name the catalogue lacks leaves the
// object silent (after the catalogue's warning).
#include <string>

#include "Scripts/Audio/AudioConfig.h"

namespace engine {
class GameObject;
}

namespace Varnock::Skelby::SceneSounds {

/// The catalogue's sound `name`, for a component's sound field: null without an audio manager or
/// when the catalogue lacks it.
AudioConfigPtr Sound(const std::string& name);
/// Clicks of the button on `go` play the sound `name`.
void OnClick(engine::GameObject* go, const std::string& name);
/// Every showing of `go` (the first included) plays the sound `name`.
void OnShow(engine::GameObject* go, const std::string& name);

}  // namespace Varnock::Skelby::SceneSounds
