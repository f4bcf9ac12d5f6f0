#include "Scripts/Audio/GameAudioMixer.h"

#include "Scripts/Audio/AudioMixerChannels.h"
#include "engine/core/Engine.h"

namespace Varnock::Skelby {

engine::AudioMixerPtr CreateGameAudioMixer() {
  auto mixer = std::make_shared<engine::AudioMixer>("GameMixer", ToString(AudioMixerChannels::All),
                                                    VolumeParameter(AudioMixerChannels::All));
  // The music sits under a group of its own that the audio manager turns down while a voice
  // speaks, apart from the music's volume that the settings and the dialogues set.
  auto ducking = mixer->AddGroup("MusicDucking", nullptr, kMusicDuckParameter);
  mixer->AddGroup(ToString(AudioMixerChannels::Music), ducking, VolumeParameter(AudioMixerChannels::Music));
  for (auto c : {AudioMixerChannels::SFX, AudioMixerChannels::Voice})
    mixer->AddGroup(ToString(c), nullptr, VolumeParameter(c));
  return mixer;
}

namespace {
struct MixerOfEngine {
  engine::AudioMixerPtr mixer = CreateGameAudioMixer();
};
}  // namespace

engine::AudioMixerPtr GameAudioMixer() {
  MixerOfEngine* m = engine::RunningState<MixerOfEngine>();
  return m ? m->mixer : nullptr;
}

}  // namespace Varnock::Skelby
