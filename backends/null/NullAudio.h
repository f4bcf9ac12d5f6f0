#pragma once
// Silent audio output for tests: clips are read only for their length (from the file headers),
// a voice's state follows the platform clock and its clip's length, and every start is recorded.
#include <string>
#include <vector>

#include "engine/platform/AudioOut.h"
#include "engine/platform/Platform.h"

namespace engine::null {

class NullAudio : public IAudioOut {
 public:
  /// `clock` decides when sounds end; it must outlive this output.
  explicit NullAudio(IClock* clock) : clock_(clock) {}

  AudioClipData LoadClip(const std::string& path, std::string* error) override;
  void FreeClip(AudioClipId clip) override;
  int CreateVoice() override;
  void ReleaseVoice(int voice) override;
  void Play(int voice, AudioClipId clip, float volume, bool loop) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) override;
  bool IsPaused(int voice) override;
  void SetVolume(int voice, float volume) override;

  /// One start of a sound.
  struct Played {
    int voice;
    std::string clip;  // the clip's file name without folder and extension
    float volume;      // final gain at the start
    bool loop;
    double at;  // clock time
  };
  const std::vector<Played>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

  struct VoiceView {
    bool exists = false;
    std::string clip;  // empty when idle
    float volume = 0;  // current final gain
    bool loop = false;
    bool playing = false, paused = false;
    double position = 0;  // seconds into the clip
  };
  VoiceView Voice(int voice);
  int voiceCount() const { return static_cast<int>(voices_.size()); }
  /// Voices sounding now.
  int PlayingCount();
  /// Voices sounding `clip` (by name) now.
  int PlayingCount(const std::string& clip);
  /// Clips decoded and not freed.
  int loadedClipCount() const;

 private:
  struct Clip {
    std::string name;
    double length = 0;
    bool live = false;
  };
  struct VoiceState {
    bool allocated = false;
    AudioClipId clip = 0;
    float volume = 0;
    bool loop = false;
    bool paused = false;
    double startedAt = 0;  // clock time of position 0, moved on by pauses
    double pausedAt = 0;
  };
  VoiceState* Find(int voice);
  void Settle(VoiceState& v);  // a non-looping sound past its end becomes idle
  double Position(const VoiceState& v) const;
  IClock* clock_;
  std::vector<Clip> clips_;  // index = id - 1
  std::vector<VoiceState> voices_;
  std::vector<Played> played_;
};

}  // namespace engine::null
