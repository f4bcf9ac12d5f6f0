/*
 * Decides on release whether a press was a tap and what it hit. Update drops drags and taps on the
 * interface, clicks the item from ItemAt and compares its collected state before and after. At
 * most one event follows: none for a find, OnDoubleTap for a second tap without a find, otherwise
 * OnMissedTap or OnUnwantedTap.
 */
#include "Scripts/ItemsDetector.h"

#include "Scripts/Gameplay/Item.h"
#include "engine/core/Services.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

using namespace engine;

bool ItemsDetector::IsPointerOverUIObject() { return IsPointerOverUIObjectAt(Input::mousePosition().xy()); }

bool ItemsDetector::IsPointerOverUIObjectAt(Vector2 screenPoint) {
  for (const RaycastResult& hit : EventSystem::RaycastAll(screenPoint))
    if (hit.graphic) return true;
  return false;
}

Item* ItemsDetector::ItemAt(Vector3 screenPoint) {
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  Ray ray = cam->ScreenPointToRay(screenPoint);
  Item* candidate = nullptr;
  int candidateOrder = 0;
  for (const RaycastHit2D& hit : Physics2D::RaycastAll(ray.origin.xy(), ray.direction.xy())) {
    Item* item = hit.collider->GetComponent<Item>();
    if (!item) continue;
    SpriteRenderer* sr = item->spriteRenderer();
    int order = sr ? sr->sortingOrder : 0;
    // On equal orders the earlier hit stays; an item without a renderer counts as order 0.
    if (!candidate || order > candidateOrder) {
      candidate = item;
      candidateOrder = order;
    }
  }
  return candidate;
}

void ItemsDetector::Update() {
  if (Input::GetMouseButtonDown(0)) startMousePosition = Input::mousePosition();
  if (!Input::GetMouseButtonUp(0)) return;
  Vector3 d = Input::mousePosition() - startMousePosition;
  // The comparison is strict, so tolerance must be above 0: at 0 even a press that did not move is
  // rejected.
  if (!(d.sqrMagnitude() < tolerance * tolerance)) return;  // a drag: the camera's
  if (IsPointerOverUIObject()) return;
  Vector3 at = Input::mousePosition();
  // Both limits are inclusive: with 0.3 seconds, releases at 10 and 10.25 can pair if they are
  // also close enough.
  const bool second = Time::time() - lastTapTime_ <= doubleTapSeconds &&
                      (at - lastTapAt_).sqrMagnitude() <= doubleTapDistance * doubleTapDistance;
  // A third tap starts a new pair.
  lastTapTime_ = second ? -1e9f : Time::time();
  lastTapAt_ = at;
  Item* item = ItemAt(at);
  Ref<Item> tapped(item);
  // Read before the click, so that an item collected earlier does not count as a new find.
  const bool wasCollected = item && item->collected();
  if (item) item->Clicked();
  const bool found = tapped && !wasCollected && tapped->collected();
  if (second) {
    // A find counts as one (two quick taps on two wanted objects are two finds); anything else
    // is the double tap alone, never a second wrong tap.
    if (!found) OnDoubleTap.Invoke(at);
    return;
  }
  if (!item) {
    OnMissedTap.Invoke(at);
    return;
  }
  // An item that was already collected raises no event here, and neither does one that is gone
  // after the click.
  if (tapped && !tapped->collected()) OnUnwantedTap.Invoke(tapped.get());
}
