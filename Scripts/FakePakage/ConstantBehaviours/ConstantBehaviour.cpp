/*
 * Advances a normalized time each frame and hands it to Process, which subclasses override to show
 * it.
 */
#include "Scripts/FakePakage/ConstantBehaviours/ConstantBehaviour.h"

#include "engine/core/Application.h"
#include "engine/core/Services.h"

using namespace engine;

void ConstantBehaviour::SetDuration(float nDuration) {
  duration = nDuration;
  // Duration 4 gives speed 0.25; Update reads only duration, so both setters must write both
  // fields.
  speed = 1.0f / nDuration;
}

void ConstantBehaviour::SetSpeed(float nSpeed) {
  speed = nSpeed;
  duration = 1.0f / nSpeed;
}

void ConstantBehaviour::SetTimeOffset(float nTimeOffset) {
  timeOffset = nTimeOffset;
  if (!Application::isPlaying()) Process(timeOffset);
}

void ConstantBehaviour::OnValidate() {
  if (Application::isPlaying()) return;
  if (modifyInEditMode) Process(timeOffset);
}

void ConstantBehaviour::OnEnable() {
  if (resetOnEnable) ResetTime();
}

void ConstantBehaviour::Update() {
  // A zero or negative duration would send the clock to infinity: hold still instead.
  if (duration > 0) _time += Time::motionDeltaTime() / duration;
  // Runs even while the clock stands still, so the property is reapplied every frame.
  Process(_time);
}

void ConstantBehaviour::ResetTime() {
  _time = timeOffset;
  Process(_time);
}
