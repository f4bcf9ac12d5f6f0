#pragma once
// Sound output, as a backend provides it: decoded clips and a growing set of voices. A voice is
// one independent player (a mixer channel on SDL); the engine's audio players each own one.
// Volumes given here are final linear gains: the engine has already applied its mixer.
#include <cstdint>
#include <string>

namespace engine {

using AudioClipId = uint32_t;  // 0 = none

struct AudioClipData {
  AudioClipId id = 0;  // 0 when the clip could not be loaded
  double length = 0;   // seconds
};

class IAudioOut {
 public:
  virtual ~IAudioOut() = default;

  /// Decodes a sound file (WAV or OGG). On failure the id is 0 and `error` says why.
  virtual AudioClipData LoadClip(const std::string& path, std::string* error) = 0;
  /// Like LoadClip, for a long sound (music): the decoding may go on away from the frame after
  /// the call returns, its `length` read from the file's headers, and a voice playing the clip
  /// sounds it from its beginning once it is decoded. A backend without threads decodes it here.
  virtual AudioClipData LoadClipInBackground(const std::string& path, std::string* error) {
    return LoadClip(path, error);
  }
  /// Forgets a clip; voices playing it stop.
  virtual void FreeClip(AudioClipId clip) = 0;

  /// A new idle voice, or -1 when the backend can give no more.
  virtual int CreateVoice() = 0;
  /// Stops the voice and hands it back for a later CreateVoice.
  virtual void ReleaseVoice(int voice) = 0;

  /// Starts `clip` from its beginning, whatever the voice was doing. `loop` repeats it forever.
  virtual void Play(int voice, AudioClipId clip, float volume, bool loop) = 0;
  /// Playing -> paused; anything else is left alone.
  virtual void Pause(int voice) = 0;
  /// Paused -> playing from where it stopped; anything else is left alone.
  virtual void Resume(int voice) = 0;
  /// Back to idle.
  virtual void Stop(int voice) = 0;
  /// Sounding now: started, not paused, and (unless looping) not yet at the clip's end.
  virtual bool IsPlaying(int voice) = 0;
  virtual bool IsPaused(int voice) = 0;
  /// Linear gain 0..1, applied to the sound at once.
  virtual void SetVolume(int voice, float volume) = 0;

  /// The game's unscaled clock in seconds, told at the end of every frame. An output with no
  /// clock of its own (a recording to a file) sounds exactly this far and no further, so what it
  /// writes follows the game frame by frame; a device that plays in real time ignores it.
  virtual void AdvanceTo(double seconds) { (void)seconds; }
};

}  // namespace engine
