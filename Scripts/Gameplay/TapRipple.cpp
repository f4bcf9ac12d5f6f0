#include "Scripts/Gameplay/TapRipple.h"

#include <algorithm>

#include "Scripts/Gameplay/TapReaction.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void TapRipple::Awake() {
  if (SpriteRenderer* r = ring.get()) r->color.a = 0;
}

void TapRipple::SetSize(float size) {
  SpriteRenderer* r = ring.get();
  if (!r || !r->sprite) return;
  Vector2 units = r->sprite->size();
  float side = std::max(units.x, units.y);
  float s = side > 0 ? size / side : 1;
  r->transform()->SetLocalScale({s, s, 1});
}

void TapRipple::Show(Vector3 at) {
  tween_.Kill();
  SpriteRenderer* r = ring.get();
  if (!r) return;
  r->transform()->SetPosition({at.x, at.y, r->transform()->position().z});
  SetSize(startSize);
  r->color.a = startAlpha;
  Ref<TapRipple> self(this);
  tween_ = Tweens::Value(0, 1, seconds,
                         [self](float p) {
                           TapRipple* me = self.get();
                           SpriteRenderer* rr = me ? me->ring.get() : nullptr;
                           if (!rr) return;
                           me->SetSize(me->startSize + (me->endSize - me->startSize) * p);
                           rr->color.a = me->startAlpha * (1 - p);
                         })
               .SetEase(Ease::OutQuad)
               .SetTarget(this);
  if (sfx) {
    sfx->Stop(TapReaction::kSoundId);
    sfx->Play(TapReaction::kSoundId);
  }
}
