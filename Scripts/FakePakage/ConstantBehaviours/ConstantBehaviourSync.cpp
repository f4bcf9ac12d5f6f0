/*
 * Copies one set of timing settings onto a list of animations, adding those found on this object
 * first.
 */
#include "Scripts/FakePakage/ConstantBehaviours/ConstantBehaviourSync.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

using namespace engine;

void ConstantBehaviourSync::SetDuration(float nDuration) {
  duration = nDuration;
  speed = 1.0f / nDuration;
}

void ConstantBehaviourSync::SetSpeed(float nSpeed) {
  speed = nSpeed;
  duration = 1.0f / nSpeed;
}

void ConstantBehaviourSync::OnValidate() {
  if (Application::isPlaying()) return;
  Sync();
}

void ConstantBehaviourSync::Sync() {
  for (ConstantBehaviour* b : GetComponents<ConstantBehaviour>()) {
    // Entries already listed are not added twice, so repeated syncs do not grow the list.
    bool listed = std::any_of(constantBehaviours.begin(), constantBehaviours.end(),
                              [b](const Ref<ConstantBehaviour>& r) { return r.get() == b; });
    if (!listed) constantBehaviours.emplace_back(b);
  }
  for (const Ref<ConstantBehaviour>& r : constantBehaviours) {
    ConstantBehaviour* b = r.get();
    if (!b) continue;  // removed since it was listed
    if (syncDurationAndSpeed) {
      b->duration = duration;
      // Derived from duration, not from this component's speed field, so the pair agrees on each
      // animation.
      b->speed = 1.0f / duration;
    }
    // Outside play this also previews the animation at the new offset.
    if (syncTimeOffset) b->SetTimeOffset(timeOffset);
    // Copied regardless of the two sync switches.
    b->resetOnEnable = resetOnEnable;
  }
}
