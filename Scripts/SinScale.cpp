/*
 * Pulses a transform's uniform scale with one endless tween sequence, filed under the component so
 * that Play can tell a pulse is running and Stop can end it.
 */
#include "Scripts/SinScale.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void SinScale::Awake() {
  sourceScale = transform()->localScale().x;
  if (playOnAwake) Play();
}

void SinScale::OnEnable() {
  if (!resetOnEnable) return;
  Stop();
  Play();
}

void SinScale::Play() {
  // A second Play while pulsing would read a mid-pulse size as the rest size.
  if (Tweens::IsTweening(this)) return;
  sourceScale = transform()->localScale().x;
  // Half a pulse takes 2 / speed seconds: speed 1 gives 2 out and 2 back. Speed must not be 0.
  float half = 1.0f / (speed * 0.5f);
  Tweens::Sequence()
      .Append(Tweens::Scale(transform(), scale, half).SetEase(ease))
      .Append(Tweens::Scale(transform(), sourceScale, half).SetEase(ease))
      .SetLoops(-1, LoopType::Restart)
      .SetId(this);
}

void SinScale::Stop() {
  Tweens::Kill(this);
  transform()->SetLocalScale({sourceScale, sourceScale, sourceScale});
}

void SinScale::ResetMovement() {
  Stop();
  Play();
}
