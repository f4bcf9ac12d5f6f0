/*
 * Keeps a ring sprite centred on a hinted item and pulses its size and alpha. ShowAround stores
 * the target, sizes the ring and restarts the clock; LateUpdate then follows the item and hides
 * the ring when the item is gone or inactive. Hiding sets the alpha to 0 and leaves the object
 * active.
 */
#include "Scripts/Gameplay/HintRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Scripts/Gameplay/Item.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

Item* HintRing::target() const { return target_.get(); }

float HintRing::alpha() const { return ring ? ring->color.a : 0.0f; }

void HintRing::Awake() { Hide(); }

void HintRing::ShowAround(Item* item) {
  target_ = item;
  since_ = 0;
  SpriteRenderer* r = ring.get();
  SpriteRenderer* body = item ? item->spriteRenderer() : nullptr;
  if (!r || !r->sprite || !body) return;
  Vector3 size = body->bounds().size();
  Vector2 units = r->sprite->size();
  // A 2 x 1 object and a ring sprite 4 units wide give 2 * 1.55 / 4 = 0.775. The lower bound
  // prevents a division by zero.
  baseScale_ = std::max(size.x, size.y) * sizeFactor / std::max(1e-6f, std::max(units.x, units.y));
  r->color = color.WithAlpha(0);
}

void HintRing::Hide() {
  target_ = nullptr;
  if (SpriteRenderer* r = ring.get()) r->color = color.WithAlpha(0);
}

void HintRing::LateUpdate() {
  SpriteRenderer* r = ring.get();
  Item* item = target_.get();
  if (!r) return;
  if (!item || !item->gameObject()->activeInHierarchy()) {
    if (target_ || r->color.a > 0) Hide();
    return;
  }
  since_ += Time::deltaTime();
  float lit = since_ - delay;
  Vector3 at = item->transform()->position();
  // Keeps the ring's own z, so following the item does not change its depth.
  r->transform()->SetPosition({at.x, at.y, r->transform()->position().z});
  if (lit < 0) {
    r->color = color.WithAlpha(0);
    return;
  }
  // Breathes out and in from its dimmest, fading in over its first quarter second.
  float wave = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * lit / pulseSeconds);
  float fadeIn = std::min(1.0f, lit / 0.25f);
  float s = baseScale_ * (1 + spread * wave);
  r->transform()->SetLocalScale({s, s, 1});
  r->color = color.WithAlpha((lowAlpha + (highAlpha - lowAlpha) * wave) * fadeIn);
}
