/*
 * Looks sounds up through the audio manager and attaches trigger components that carry them to the
 * given objects.
 */
#include "Scripts/Audio/SceneSounds.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Audio/ButtonSFX.h"
#include "Scripts/SfxOnEnable.h"
#include "engine/core/GameObject.h"

namespace Varnock::Skelby::SceneSounds {

AudioConfigPtr Sound(const std::string& name) {
  AudioManager* audio = AudioManager::Instance();
  return audio ? audio->GetAudioConfig(name) : nullptr;
}

void OnClick(engine::GameObject* go, const std::string& name) {
  if (!go) return;
  // The component is added only once its sound is found, so without a manager or a catalogue entry
  // the object is left as it was.
  if (AudioConfigPtr sfx = Sound(name)) go->AddComponent<ButtonSFX>([&](ButtonSFX& b) { b.sfx = sfx; });
}

void OnShow(engine::GameObject* go, const std::string& name) {
  if (!go) return;
  if (AudioConfigPtr sfx = Sound(name)) go->AddComponent<SfxOnEnable>([&](SfxOnEnable& s) { s.sfx = sfx; });
}

}  // namespace Varnock::Skelby::SceneSounds
