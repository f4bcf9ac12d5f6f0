/*
 * Hands play, pause and stop requests for one sound asset to the audio manager.
 */
#include "Scripts/Audio/AudioConfig.h"

#include "Scripts/Audio/AudioManager.h"
#include "engine/core/Application.h"

namespace Varnock::Skelby {

void AudioConfig::Play(const std::string& id) const {
  if (!engine::Application::isPlaying()) return;
  if (AudioManager* m = AudioManager::Instance()) m->PlaySound(id, this);
}

void AudioConfig::Pause(const std::string& id) const {
  if (AudioManager* m = AudioManager::Instance()) m->Pause(id);
}

void AudioConfig::Stop(const std::string& id) const {
  if (AudioManager* m = AudioManager::Instance()) m->Stop(id);
}

// Only clip, channel and volume are set; loop, overlap, delay, name and language keep the values
// they had.
void AudioConfig::Initialize(engine::AudioClipPtr newClip) {
  clip = std::move(newClip);
  channel = AudioMixerChannels::SFX;
  volume = 1;
}

}  // namespace Varnock::Skelby
