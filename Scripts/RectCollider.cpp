/*
 * Copies the element's rectangle to its box collider on waking and again in every LateUpdate,
 * adding the collider if it is missing.
 */
#include "Scripts/RectCollider.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void RectCollider::Awake() {
  if (!GetComponent<BoxCollider2D>()) gameObject()->AddComponent<BoxCollider2D>();
  Sync();
}

void RectCollider::LateUpdate() { Sync(); }

void RectCollider::Sync() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  auto* box = GetComponent<BoxCollider2D>();
  if (!rt || !box) return;
  Rect r = rt->rect();
  Vector2 size{r.width, r.height}, center = r.center();
  // Writes only on a difference, so an unchanged rectangle does not touch the collider.
  if (box->size() != size) box->SetSize(size);
  if (box->offset() != center) box->SetOffset(center);
}
