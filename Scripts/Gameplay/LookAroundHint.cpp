#include "Scripts/Gameplay/LookAroundHint.h"

#include <algorithm>

#include "Scripts/CameraDrag.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Tutorial/DragHand.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Services.h"
#include "engine/core/Wiring.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

bool LookAroundHint::Learned() { return PlayerPrefs::GetInt(SaveKey::DRAG_TUTORIAL, 0) != 0; }

void LookAroundHint::Start() {
  WIRING_REQUIRE(leftBar);
  WIRING_REQUIRE(camera);
  // A hint switched off stays silent: DragHand shows nothing on an inactive object.
  if (Learned() && hint) hint->gameObject()->SetActive(false);
  Place();
}

void LookAroundHint::LateUpdate() {
  Place();
  WatchForPan();
}

void LookAroundHint::Place() {
  auto* area = dynamic_cast<RectTransform*>(transform());
  if (!area) return;  // not on an interface element: nothing to fit
  const RectTransform* bar = leftBar.get();
  // The bar's inner edge, from the edge of the canvas the bar stands at (the bar moves inwards in
  // Words levels and leaves the screen at the end); the layout puts it at the left or the right.
  auto* parent = dynamic_cast<const RectTransform*>(bar->parent());
  const float width = parent ? parent->rect().width : 0;
  if (bar->anchorMin().x + bar->anchorMax().x > 1) {
    float edge = std::max(0.0f, (1 - bar->anchorMin().x) * width - bar->offsetMin().x);
    if (area->offsetMin().x != 0) area->SetOffsetMin({0, area->offsetMin().y});
    if (area->offsetMax().x != -edge) area->SetOffsetMax({-edge, area->offsetMax().y});
  } else {
    float edge = std::max(0.0f, bar->anchorMax().x * width + bar->offsetMax().x);
    if (area->offsetMin().x != edge) area->SetOffsetMin({edge, area->offsetMin().y});
    if (area->offsetMax().x != 0) area->SetOffsetMax({0, area->offsetMax().y});
  }
  const float s = hintWidth > 0 ? std::clamp(area->rect().width / hintWidth, 0.2f, 1.0f) : 1.0f;
  auto fit = [s](Transform* t) {
    if (t && t->localScale().x != s) t->SetLocalScale({s, s, 1});
  };
  if (DragHand* h = hint.get()) fit(h->transform());
  for (const Ref<RectTransform>& other : alsoFitted) fit(other.get());
}

void LookAroundHint::WatchForPan() {
  CameraDrag* cam = camera.get();
  if (!cam->active || Learned()) return;
  // The press's own frame is left out: the camera may not have recorded where it started yet.
  if (!Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) || Input::touchCount() > 1 || cam->clickOnCanvas)
    return;
  Vector2 moved = Input::mousePosition().xy() - cam->mouseStart.xy();
  if (moved.sqrMagnitude() <= tapTolerance * tapTolerance) return;
  PlayerPrefs::SetInt(SaveKey::DRAG_TUTORIAL, 1);
  if (DragHand* h = hint.get()) h->gameObject()->SetActive(false);
}
