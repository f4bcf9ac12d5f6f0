#pragma once
// A stand-in for an animation state machine: boolean parameters, each driving a pair of clips.
// Turning a parameter true plays its "on" clip, false its "off" clip; when a clip reaches its
// end, its end event fires (the moments a real clip would mark with animation events, e.g. an
// icon fully open or fully closed). Changing the parameter again while a clip plays abandons that
// clip (its end never fires) and starts the other one from its beginning. Clips advance with the
// frame time while the animator is enabled and its object active; they pause otherwise.
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Animator : public Behaviour {
  ENGINE_COMPONENT(Animator)
 public:
  struct BoolClip {
    std::string parameter;
    float onDuration = 0.5f;   // seconds of the clip played when the parameter turns true
    float offDuration = 0.5f;  // ... when it turns false
    Event<> onEnd;             // the "on" clip has ended
    Event<> offEnd;            // the "off" clip has ended
    /// Each frame a clip plays: the parameter's value and the clip's progress 0..1, so a visual
    /// can follow the animation.
    Event<bool, float> onProgress;

    bool value = false;
    bool playing = false;
    float time = 0;
  };

  /// Declares a parameter with its two clips (an existing one is returned unchanged).
  BoolClip& AddBool(const std::string& parameter, float onDuration, float offDuration, bool initial = false);
  BoolClip* FindBool(const std::string& parameter);
  /// Unknown parameters log a warning and change nothing.
  void SetBool(const std::string& parameter, bool value);
  bool GetBool(const std::string& parameter) const;
  /// Progress 0..1 of the parameter's current clip (1 when it has ended or none ran).
  float normalizedTime(const std::string& parameter) const;
  bool IsPlaying(const std::string& parameter) const;
  /// Playback speed factor.
  float speed = 1.0f;

 protected:
  void Update() override;

 private:
  const BoolClip* Find(const std::string& parameter) const;
  std::deque<BoolClip> clips_;  // a deque keeps references stable as clips are added
};

}  // namespace engine
