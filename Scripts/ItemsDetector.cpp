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
  if (!(d.sqrMagnitude() < tolerance * tolerance)) return;  // a drag: the camera's
  if (IsPointerOverUIObject()) return;
  Vector3 at = Input::mousePosition();
  Item* item = ItemAt(at);
  if (!item) {
    OnMissedTap.Invoke(at);
    return;
  }
  Ref<Item> tapped(item);
  item->Clicked();
  if (tapped && !tapped->collected()) OnUnwantedTap.Invoke(tapped.get());
}
