#pragma once
// The one audio manager: every sound of the game goes through it. Callers name each playing
// sound by an id of their choosing; the manager keeps a pool of players that only grows, reuses
// idle ones, routes each sound to its channel's mixer group and plays music under the id "Music".
// While anything speaks on the Voice channel (dialogue pages, words, counts, tutorial lines) it
// lowers the music, so that a child hears the words over it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Audio/AudioConfig.h"
#include "Scripts/Audio/AudioMixerChannels.h"
#include "Scripts/AudioConfigLoader.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Varnock::Skelby {

class AudioManager : public engine::Behaviour {
  ENGINE_COMPONENT(AudioManager)

 public:
  /// One pooled player.
  class AudioSourceConfig {
   public:
    explicit AudioSourceConfig(engine::AudioSource* player) : source_(player) {}
    engine::AudioSource* source() const { return source_.get(); }
    /// Paused through the manager: reserved until resumed or stopped.
    bool inPause = false;
    /// Neither sounding nor reserved by a pause.
    bool IsAvailable() const;
    /// The channel of the sound it played last.
    AudioMixerChannels channel = AudioMixerChannels::All;

   private:
    engine::Ref<engine::AudioSource> source_;
  };

  /// The manager that survives scene loads; null before the first one is created.
  static AudioManager* Instance() { return instance_.get(); }

  // Scene settings.
  engine::AudioMixerPtr _audioMixer;  // the game mixer when left empty
  AudioConfigPtr _mainTheme;
  std::string rootPath;
  std::shared_ptr<AudioConfigLoader> _loader;

  /// The player pool in creation order, each bound to the id of the sound it played last.
  std::vector<std::pair<AudioSourceConfig, std::string>> _audioSources;
  std::string lastMusicName;

  /// Plays a sound under `id`, after its delay. A missing asset or clip plays nothing.
  void PlaySound(const std::string& id, const AudioConfig* audioConfig);
  void PlaySound(const std::string& id, const AudioConfigPtr& audioConfig) { PlaySound(id, audioConfig.get()); }
  /// Starts `music` under "Music", unless it is the music last started and `forcePlay` is false.
  void PlayMusic(const AudioConfig* music, bool forcePlay);
  void PlayMusic(const AudioConfigPtr& music, bool forcePlay) { PlayMusic(music.get(), forcePlay); }
  void StopMusic();

  void Stop(const std::string& id);
  void Pause(const std::string& id);
  void Resume(const std::string& id);
  /// Stops every player; pause reservations stay.
  void StopAll();
  void PauseAll() { PauseResumeAllSounds(true); }
  void ResumeAll() { PauseResumeAllSounds(false); }
  void PauseResumeAllSounds(bool pause);

  /// Sets the channel's exposed mixer volume, in decibels.
  void SetVolume(AudioMixerChannels channel, float volume);
  /// 0 dB (true) or -80 dB (false).
  void SetChannelActive(bool active, AudioMixerChannels channel);
  /// True when the channel's volume is exactly 0 dB.
  bool GetChannelState(AudioMixerChannels channel) const;

  /// The catalogue's asset of that name (letter case ignored), or null after a warning.
  AudioConfigPtr GetAudioConfig(const std::string& id) const;
  /// Frees the decoded sound of every catalogue clip no player is sounding or holding paused, so
  /// the voices of levels played before do not pile up (they are decoded again when next spoken).
  void ReleaseIdleClips();
  /// Replaces the catalogue by a new one for `rootPath`.
  void LoadConfigs();
  /// Silences the channels that the settings' stored switches turn off (done at creation).
  void ApplyStoredSwitches();

  /// How far the music goes down under a voice, and how fast: down within `kDuckAttack`
  /// seconds of a voice starting, held `kDuckHold` seconds after the last voice ends (so a count
  /// does not pump the music between numbers), then back up over `kDuckRelease` seconds.
  static constexpr float kDuckDb = -14.0f;
  static constexpr float kDuckAttack = 0.08f;
  static constexpr float kDuckHold = 0.35f;
  static constexpr float kDuckRelease = 0.6f;
  /// The music's lowering under voices now, in decibels (0 when no voice spoke lately).
  float musicDuckDb() const { return duckDb_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool AVoiceSpeaks() const;
  void DuckMusic(float dt);
  void PlayStep(const std::string& id, const AudioConfig& audioConfig);
  engine::Routine PlayAfterDelay(std::string id, AudioConfig audioConfig);
  engine::AudioMixerGroupPtr GroupFor(AudioMixerChannels channel) const;
  static inline engine::Ref<AudioManager> instance_;
  float duckDb_ = 0;
  float sinceVoice_ = 1e9f;  // seconds since a voice last sounded
};

}  // namespace Varnock::Skelby
