/*
 * Draws a spreading ring and a delayed echo from one tween that runs from 0 to 1. Show stops the
 * old tween, moves both rings, poses them at 0 and starts again. Both alphas reach 0 at the end,
 * so no completion step has to hide them.
 */
#include "Scripts/Gameplay/TapRipple.h"

#include <algorithm>

#include "Scripts/Gameplay/TapReaction.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void TapRipple::Awake() {
  for (SpriteRenderer* r : {ring.get(), echo.get()})
    if (r) r->color.a = 0;
}

void TapRipple::SetSize(SpriteRenderer* r, float size) {
  if (!r || !r->sprite) return;
  Vector2 units = r->sprite->size();
  // The longer side is made to measure size: a sprite of 4 by 2 units asked for size 1 is scaled
  // by 0.25. A sprite without extent keeps scale 1, which avoids dividing by zero.
  float side = std::max(units.x, units.y);
  float s = side > 0 ? size / side : 1;
  r->transform()->SetLocalScale({s, s, 1});
}

void TapRipple::Pose(float p) {
  // Eased out: quick at first, settling as it fades.
  float spread = 1 - (1 - p) * (1 - p);
  if (SpriteRenderer* r = ring.get()) {
    SetSize(r, startSize + (endSize - startSize) * spread);
    r->color.a = startAlpha * (1 - p);
  }
  if (SpriteRenderer* r = echo.get()) {
    // The echo sets off a quarter of the way in and spreads to two thirds of the first ring.
    float q = std::clamp((p - 0.25f) / 0.75f, 0.0f, 1.0f);
    float qs = 1 - (1 - q) * (1 - q);
    SetSize(r, startSize + (endSize * 0.66f - startSize) * qs);
    // At q 0 the fade formula alone would give 0.8 of startAlpha, showing the echo before its
    // start.
    r->color.a = q > 0 ? startAlpha * 0.8f * (1 - q) : 0.0f;
  }
}

void TapRipple::Show(Vector3 at) {
  tween_.Kill();
  if (!ring) return;
  // Each ring keeps its own z; only x and y follow the tap.
  for (SpriteRenderer* r : {ring.get(), echo.get()})
    if (r) r->transform()->SetPosition({at.x, at.y, r->transform()->position().z});
  // Sets the starting size and alpha at once, without waiting for the tween's first step.
  Pose(0);
  Ref<TapRipple> self(this);
  tween_ = Tweens::Value(0, 1, seconds,
                         [self](float p) {
                           if (self) self->Pose(p);
                         })
               .SetEase(Ease::Linear)
               .SetTarget(this);
  if (sfx) {
    sfx->Stop(TapReaction::kSoundId);
    sfx->Play(TapReaction::kSoundId);
  }
}
