/*
 * Chooses the object to hint at and sends the camera, the shake and the flashlight's light to it.
 * ShowClue gathers the active items inside the background afresh on every call, then walks the
 * bar's slots for the first one that an unused item can satisfy. Items enter the used list through
 * their OnMoveStart event, and lastItem_ remembers the previous hint so that repeating it adds no
 * second set of listeners.
 */
#include "Scripts/Gameplay/CluesSystem.h"

#include <algorithm>

#include "Scripts/CameraDrag.h"
#include "Scripts/Gameplay/ClueItenMovement.h"
#include "Scripts/Gameplay/FlashlightMode.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Gameplay/UI_ItemSlot.h"
#include "engine/core/Wiring.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

Item* CluesSystem::lastItem() const { return lastItem_.get(); }

void CluesSystem::Start() {
  WIRING_REQUIRE(itemsContainer);
  WIRING_REQUIRE(objectiveBar);
  WIRING_REQUIRE(background);
}

bool CluesSystem::CheckBackgraundBounds(Vector2 p) const {
  // Without a background nothing counts as inside, so no clue is found. The comparisons are
  // strict: a point exactly on the edge is outside.
  if (!background) return false;
  Bounds b = background->bounds();
  return b.min().x < p.x && p.x < b.max().x && b.min().y < p.y && p.y < b.max().y;
}

void CluesSystem::ShowClue() {
  activeItems.clear();
  if (itemsContainer)
    for (Item* item : itemsContainer->gameObject()->GetComponentsInChildren<Item>())
      if (item->isActive() && item->gameObject()->activeSelf() &&
          CheckBackgraundBounds(item->transform()->position().xy()))
        activeItems.emplace_back(item);
  std::vector<UI_ItemSlot*> slots = objectiveBar
                                        ? objectiveBar->gameObject()->GetComponentsInChildren<UI_ItemSlot>(true)
                                        : std::vector<UI_ItemSlot*>{};
  auto used = [this](Item* item) {
    return std::any_of(usedItemsInstanceId.begin(), usedItemsInstanceId.end(),
                       [item](const Ref<Item>& u) { return u.get() == item; });
  };
  Item* chosen = nullptr;
  for (UI_ItemSlot* slot : slots) {
    Item* wanted = slot->itemReference();
    if (!wanted) continue;
    for (auto& ref : activeItems) {
      Item* candidate = ref.get();
      // Matched by id, not by object, so any item of the wanted kind will do. If the slots want
      // ids 3 and 7 and every 3 is used, the hint goes to a 7.
      if (candidate && candidate->id == wanted->id && !used(candidate)) {
        chosen = candidate;
        break;
      }
    }
    if (chosen) break;
  }
  // Nothing left to hint at: the camera stays put and lastItem_ keeps its value.
  if (!chosen) return;
  Ref<CluesSystem> self(this);
  Ref<Item> chosenRef(chosen);
  // A repeated hint for the same item leaves its shake running and only moves the view again.
  if (chosen != lastItem_.get()) {
    chosen->OnMoveStart.AddListener([self, chosenRef] {
      if (self && chosenRef) self->usedItemsInstanceId.push_back(chosenRef);
    });
    if (movement) {
      movement->MoveItem(chosen);
      Ref<ClueItenMovement> shaker = movement;
      chosen->OnMoveStart.AddListener([shaker] {
        if (shaker) shaker->Stop();
      });
    }
  }
  Vector3 pos = chosen->transform()->position();
  if (cameraDragController) cameraDragController->GoTo(pos);
  if (FlashlightMode* light = flashlight.get(); light && light->isActive()) {
    light->SetPosition(pos);
    light->isInteractuable = false;
    // The callback runs when the glide ends and the light may be gone by then, so it holds a Ref
    // and tests it.
    Ref<FlashlightMode> lightRef(light);
    if (cameraDragController && light->LightZone())
      cameraDragController->MoveTo(
          light->LightZone()->transform(), pos,
          [lightRef] {
            if (lightRef) lightRef->isInteractuable = true;
          },
          true);
  }
  lastItem_ = chosen;
}
