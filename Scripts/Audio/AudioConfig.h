#pragma once
// A sound asset: a clip and how it plays (channel, volume, loop, overlap, start delay). Assets are
// shared, read-mostly content; the sound catalogue names each one.
#include <memory>
#include <string>

#include "Scripts/Audio/AudioMixerChannels.h"
#include "engine/audio/AudioClip.h"

namespace Varnock::Skelby {

class AudioConfig {
 public:
  std::string name;  // the asset's name, by which the catalogue finds it
  engine::AudioClipPtr clip;
  AudioMixerChannels channel = AudioMixerChannels::All;
  float volume = 0;  // 0..1
  bool loop = false;
  bool solapable = false;  // may overlap itself when every player is busy
  float delay = 0;         // seconds of game time before it starts
  std::string description;
  bool integrated = false;
  /// The table language a voice speaks (a catalogue holds one voice per language under one
  /// name); empty for sounds of every language.
  std::string language;

  /// Plays, pauses or stops this sound under `id` through the audio manager (nothing when the
  /// app is not running or there is no manager).
  void Play(const std::string& id) const;
  void Pause(const std::string& id) const;
  void Stop(const std::string& id) const;
  /// Makes this an effect at full volume playing `newClip`.
  void Initialize(engine::AudioClipPtr newClip);
};

using AudioConfigPtr = std::shared_ptr<AudioConfig>;

}  // namespace Varnock::Skelby
