/*
 * Turns taps that found nothing into a visible answer. Unwanted gives the item a TapReaction on
 * its first such tap and reuses it afterwards, while Missed looks for reacting scenery through
 * SceneryAt and falls back to the ripple.
 */
#include "Scripts/Gameplay/TapFeedback.h"

#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/TapReaction.h"
#include "Scripts/Gameplay/TapRipple.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

void TapFeedback::Unwanted(Item* item) {
  if (!item) return;
  auto* reaction = item->GetComponent<TapReaction>();
  if (!reaction) {
    // Chosen once, when the reaction is created; a kind listed with a null sound also gets
    // commonSfx.
    auto kind = kindSfx.find(item->id);
    Varnock::Skelby::AudioConfigPtr sound = kind != kindSfx.end() && kind->second ? kind->second : commonSfx;
    reaction = item->gameObject()->AddComponent<TapReaction>([&](TapReaction& r) {
      r.motion = TapReaction::Motion::Wiggle;
      r.sfx = sound;
    });
  }
  reaction->React();
}

TapReaction* TapFeedback::SceneryAt(Vector3 screenPoint) {
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  Ray ray = cam->ScreenPointToRay(screenPoint);
  TapReaction* best = nullptr;
  int bestOrder = 0;
  for (const RaycastHit2D& hit : Physics2D::RaycastAll(ray.origin.xy(), ray.direction.xy())) {
    GameObject* go = hit.collider->gameObject();
    auto* piece = go->GetComponent<TapReaction>();
    // Items are skipped because Unwanted gives them a TapReaction too, which would otherwise make
    // them pass for scenery.
    if (!piece || go->GetComponent<Item>()) continue;
    auto* sr = go->GetComponent<SpriteRenderer>();
    int order = sr ? sr->sortingOrder : 0;
    // Testing best first lets a piece with a negative order win; on equal orders the earlier hit
    // stays.
    if (!best || order > bestOrder) {
      best = piece;
      bestOrder = order;
    }
  }
  return best;
}

void TapFeedback::Missed(Vector3 screenPoint) {
  if (TapReaction* piece = SceneryAt(screenPoint)) {
    piece->React();
    return;
  }
  Camera* cam = Camera::main();
  if (TapRipple* r = ripple.get(); r && cam) r->Show(cam->ScreenToWorldPoint(screenPoint));
}
