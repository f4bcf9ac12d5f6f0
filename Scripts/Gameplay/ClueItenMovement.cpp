/*
 * Builds one endless tween sequence that wobbles and swells an object, and keeps the object's
 * resting pose so that Stop can restore it. The sequence carries the id tweenID, by which Stop and
 * OnDestroy find it again. The optional ring light is shown and hidden along with the shake.
 */
#include "Scripts/Gameplay/ClueItenMovement.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Gameplay/HintRing.h"
#include "Scripts/Gameplay/Item.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void ClueItenMovement::MoveItem(Item* item) {
  if (!item) return;
  lastItem = item;
  Transform* t = item->transform();
  itemScale = t->localScale();
  itemRotation = t->eulerAngles();
  Stop();
  // With duration 1 and cycle 2 each turn takes 0.25 s. Four swings and the return make 1.25 s,
  // and the 0.6 s pause brings a pass to 1.85 s.
  const float d = duration / static_cast<float>(2 * cycle);
  // Grows away from zero, so a mirrored object swells too: -1 becomes -1.1, where plain addition
  // would shrink it to -0.9.
  auto swell = [this](float v) { return v > 0 ? v + incrementScale : v - incrementScale; };
  Vector3 big{swell(itemScale.x), swell(itemScale.y), itemScale.z};
  Vector3 r = itemRotation;
  Varnock::Skelby::AudioConfigPtr sfx = shakeSfx;
  Sequence seq = Tweens::Sequence();
  seq.AppendCallback([sfx] {
    if (sfx) sfx->Play("Shake");
  });
  for (int i = 0; i < cycle; ++i) {
    seq.Append(Tweens::Rotate(t, {r.x, r.y, r.z + shakeAngle * 0.5f}, d));
    if (i == 0) seq.Join(Tweens::Scale(t, big, d));
    seq.Append(Tweens::Rotate(t, {r.x, r.y, r.z - shakeAngle * 0.5f}, d));
  }
  seq.Append(Tweens::Rotate(t, r, d));
  seq.Join(Tweens::Scale(t, itemScale, d));
  seq.AppendInterval(intertvaleTime);
  seq.SetLoops(-1, LoopType::Restart).SetId(tweenID).SetTarget(t);
  if (HintRing* light = ring.get()) light->ShowAround(item);
}

void ClueItenMovement::Stop() {
  // Killed before the pose is written back, or the running tween could overwrite it.
  Tweens::Kill(TweenId(tweenID), false);
  if (HintRing* light = ring.get()) light->Hide();
  if (Item* item = lastItem.get()) {
    item->transform()->SetEulerAngles(itemRotation);
    item->transform()->SetLocalScale(itemScale);
  }
}

void ClueItenMovement::OnDestroy() {
  Tweens::Kill(TweenId(tweenID), false);
  if (auto* audio = Varnock::Skelby::AudioManager::Instance()) audio->Stop("Shake");
}
