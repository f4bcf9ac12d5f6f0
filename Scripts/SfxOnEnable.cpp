#include "Scripts/SfxOnEnable.h"

#include "Scripts/Audio/AudioManager.h"
#include "engine/core/Format.h"
#include "engine/core/Services.h"

namespace Varnock::Skelby {

void SfxOnEnable::Start() {
  Play();
  alreadyStarted = true;
}

void SfxOnEnable::OnEnable() {
  // The enabling before the first frame is left to Start, so an object that starts active plays once.
  if (alreadyStarted) Play();
}

void SfxOnEnable::Play() {
  if (!sfx) return;
  if (isMusic) {
    if (AudioManager* m = AudioManager::Instance()) m->PlayMusic(sfx, false);
    return;
  }
  // The time makes each showing a sound of its own, so it gets a player of its own.
  sfx->Play(engine::Format("{0}{1}", engine::Time::time(), GetInstanceID()));
}

}  // namespace Varnock::Skelby
