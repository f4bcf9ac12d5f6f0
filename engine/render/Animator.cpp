/*
 * Runs pairs of timed clips, each pair keyed by a boolean parameter. AddBool declares the
 * parameter, SetBool flips its value and rewinds the clip time, and Update then moves the time on
 * and reports progress and the end to listeners. Listeners run inside Update and may call SetBool
 * themselves, so Update looks at the clip again after the progress event.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {

Animator::BoolClip& Animator::AddBool(const std::string& parameter, float onDuration, float offDuration, bool initial) {
  if (BoolClip* c = FindBool(parameter)) return *c;
  BoolClip& c = clips_.emplace_back();
  c.parameter = parameter;
  c.onDuration = onDuration;
  c.offDuration = offDuration;
  // Only the value is set, not playing, so the initial state fires no events.
  c.value = initial;
  return c;
}

const Animator::BoolClip* Animator::Find(const std::string& parameter) const {
  for (const BoolClip& c : clips_)
    if (c.parameter == parameter) return &c;
  return nullptr;
}

Animator::BoolClip* Animator::FindBool(const std::string& parameter) { return const_cast<BoolClip*>(Find(parameter)); }

void Animator::SetBool(const std::string& parameter, bool value) {
  BoolClip* c = FindBool(parameter);
  if (!c) {
    Log::Warning(Format("Animator on {0}: parameter '{1}' does not exist", gameObject()->name, parameter));
    return;
  }
  if (c->value == value) return;
  c->value = value;
  c->playing = true;
  c->time = 0;
}

bool Animator::GetBool(const std::string& parameter) const {
  const BoolClip* c = Find(parameter);
  return c && c->value;
}

float Animator::normalizedTime(const std::string& parameter) const {
  const BoolClip* c = Find(parameter);
  if (!c || !c->playing) return 1.0f;
  float d = c->value ? c->onDuration : c->offDuration;
  return d > 0 ? std::min(1.0f, c->time / d) : 1.0f;
}

bool Animator::IsPlaying(const std::string& parameter) const {
  const BoolClip* c = Find(parameter);
  return c && c->playing;
}

void Animator::Update() {
  float dt = Time::deltaTime() * speed;
  // By index: an end listener may declare more parameters (deque references stay valid).
  for (size_t i = 0; i < clips_.size(); ++i) {
    BoolClip& c = clips_[i];
    if (!c.playing) continue;
    c.time += dt;
    float d = c.value ? c.onDuration : c.offDuration;
    bool ended = c.time >= d;
    bool value = c.value;
    // Progress 1 is reported before the end event. With a duration of 0.5 and steps of 0.2,
    // listeners get 0.4, 0.8 and 1; a zero duration reports 1 and ends in the same update.
    c.onProgress.Invoke(value, d > 0 ? std::min(1.0f, c.time / d) : 1.0f);
    // A progress listener may have changed the parameter; then the new clip goes on instead.
    if (!ended || !c.playing || c.value != value) continue;
    // Cleared before the end event, so a listener that flips the parameter there starts a clip
    // that stays playing.
    c.playing = false;
    (value ? c.onEnd : c.offEnd).Invoke();
  }
}

}  // namespace engine
