#include "Scripts/Scenes/LayoutDirection.h"

#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace LayoutDirection {

bool RightToLeft() {
  LanguageManager* lm = LanguageManager::Instance.get();
  return lm && IsRightToLeft(lm->GetCurrentLanguage());
}

bool ObjectiveBarOnRight() { return RightToLeft() || PlayerPrefs::GetInt(SaveKey::LEFT_HANDED, 0) == 1; }

namespace {
// The element's rectangle lands where its mirror image lies. A pointing picture is turned round
// by a negative width scale about its pivot instead, which keeps the pivot where it was in the
// rectangle: the turned picture then covers the mirrored rectangle (and turns its children too).
void Reflect(RectTransform* rt) {
  const bool pointing = rt->GetComponent<Pointing>() != nullptr;
  Vector2 min = rt->anchorMin(), max = rt->anchorMax();
  Vector2 size = rt->sizeDelta();
  rt->SetAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
  if (!pointing) rt->SetPivot({1 - rt->pivot().x, rt->pivot().y});
  rt->SetSizeDelta(size);
  Vector2 p = rt->anchoredPosition();
  rt->SetAnchoredPosition({-p.x, p.y});
  // A turn in the plane reflects to the opposite turn.
  if (Vector3 e = rt->localEulerAngles(); e.z != 0) rt->SetLocalEulerAngles({e.x, e.y, -e.z});
  if (pointing) {
    Vector3 s = rt->localScale();
    rt->SetLocalScale({-s.x, s.y, s.z});
  }
}

void MirrorChildren(Transform* t) {
  if (t->GetComponent<KeepDirection>() || t->GetComponent<Pointing>()) return;
  for (Transform* child : t->children()) {
    if (auto* rt = dynamic_cast<RectTransform*>(child)) Reflect(rt);
    MirrorChildren(child);
  }
}
}  // namespace

void Mirror(RectTransform* element) {
  if (!element) return;
  Reflect(element);
  MirrorChildren(element);
}

void MarkPointing(RectTransform* element) {
  if (element && !element->GetComponent<Pointing>()) element->gameObject()->AddComponent<Pointing>();
}

void MarkKeepDirection(RectTransform* element) {
  if (element && !element->GetComponent<KeepDirection>()) element->gameObject()->AddComponent<KeepDirection>();
}

void DirectionWatch::OnEnable() {
  if (LanguageManager* manager = LanguageManager::Instance.get())
    languageSubscription_ = manager->onChangeLanguage.Subscribe([this] {
      if (RightToLeft() == laidOutRightToLeft) return;
      laidOutRightToLeft = RightToLeft();
      if (onTurned) onTurned();
    });
}

void DirectionWatch::OnDisable() { languageSubscription_.reset(); }

}  // namespace LayoutDirection
