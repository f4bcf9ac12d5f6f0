#include "Scripts/Gameplay/CompletionCelebration.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Gameplay/ConfettiShower.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Preferences.h"

using Varnock::Skelby::AudioManager;

void CompletionCelebration::Found(int score) {
  ObjectiveBar* bar = objectiveBar.get();
  if (celebrated_ || !bar || score < static_cast<int>(bar->GetObjectives().size())) return;
  celebrated_ = true;
  if (ConfettiShower* shower = confetti.get()) shower->Play();
  if (jingleSfx) jingleSfx->Play("Confetti");
}

void CompletionCelebration::Completed() {
  if (calmLoop) StartRoutine(CalmAfterFanfare());
}

engine::Routine CompletionCelebration::CalmAfterFanfare() {
  co_await engine::WaitForSeconds{calmDelay};
  // Switched-off music stays off: the loop does not start at all.
  if (engine::PlayerPrefs::GetInt(SaveKey::MUTE_MUSIC_KEY, 0) == 1) co_return;
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PlayMusic(calmLoop, true);
    calmStarted_ = true;
  }
}

void CompletionCelebration::OnDestroy() {
  // Leaving the panel ends its loop, unless the next scene has started music of its own already.
  AudioManager* audio = AudioManager::Instance();
  if (calmStarted_ && audio && calmLoop && audio->lastMusicName == calmLoop->name) audio->StopMusic();
}
