#include "Scripts/Tutorial/TutorialVoice.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/AudioConfigLoader.h"

using Varnock::Skelby::AudioManager;

void TutorialVoice::OnEnable() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio || key.empty() || !audio->_loader) return;
  // Looked up quietly: the catalogue warns about every name it lacks, and a content built without
  // recordings of its tutorial lines simply stays silent.
  if (auto voice = audio->_loader->Find(key)) {
    // The line before is cut short: with every player busy, a second request under the same id
    // would otherwise be dropped and the new line never heard.
    audio->Stop(kSoundId);
    voice->Play(kSoundId);
  }
}
