#pragma once
// An audio player: a component that plays one clip at a time on a voice of the platform's audio
// output, through a mixer group. A player that reaches the end of a clip that does not loop
// becomes idle by itself. With no audio output (a platform without sound) nothing plays and the
// player reads as idle.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour {
  ENGINE_COMPONENT(AudioSource)

 public:
  AudioSource() = default;
  /// A copy takes the settings, not the sound playing on the original.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  AudioClipPtr clip;  // read by Play
  bool loop = false;  // read by Play
  /// Play each time the player is enabled.
  bool playOnAwake = true;

  float volume() const { return volume_; }
  /// 0..1; applies to the playing sound at once.
  void SetVolume(float volume);
  const AudioMixerGroupPtr& outputAudioMixerGroup() const { return output_; }
  /// The group the sound goes through (none: straight to the output at its own volume).
  void SetOutputAudioMixerGroup(AudioMixerGroupPtr group);

  /// Starts `clip` from its beginning (a paused or playing sound restarts). Needs the player to be
  /// enabled on an active object; otherwise it warns and nothing plays.
  void Play();
  /// Pauses a playing sound; UnPause continues it from there.
  void Pause();
  void UnPause();
  void Stop();
  /// Sounding now (not paused, not ended).
  bool isPlaying() const;
  bool isPaused() const;

  /// Pushes every live player's volume to the output again (after a mixer change).
  static void RefreshAllVolumes();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  IAudioOut* Out() const;  // the output, when this player's voice belongs to the running engine
  void ApplyVolume() const;
  float volume_ = 1.0f;
  AudioMixerGroupPtr output_;
  int voice_ = -1;
  uint64_t serial_ = 0;  // engine whose output owns voice_
  bool registered_ = false;
};

}  // namespace engine
