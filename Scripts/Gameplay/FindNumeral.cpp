/*
 * Shows a number that pops up at a world point, rises and fades, using a pool of interface labels.
 * Show takes a label from FreeLabel, projects the point through the camera into the layer's
 * rectangle and hands the label to a tween. An inactive object marks a label as free, so the
 * tween's end, which deactivates it, is what returns it to the pool.
 */
#include "Scripts/Gameplay/FindNumeral.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

using namespace engine;

// The pool grows only when no kept label is free. The result is null when there is nothing to
// reuse and no layer to create in.
Text* FindNumeral::FreeLabel() {
  for (auto& ref : labels_)
    if (Text* t = ref.get(); t && !t->gameObject()->activeSelf()) return t;
  if (!layer) return nullptr;
  GameObject* go = GameObject::Create<RectTransform>("Numeral", layer.get());
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetAnchorMin({0.5f, 0.5f});
  rt->SetAnchorMax({0.5f, 0.5f});
  rt->SetSizeDelta({fontSize * 2, fontSize * 1.3f});
  auto* text = go->AddComponent<Text>([&](Text& t) {
    t.fontSize = fontSize;
    t.bold = true;
    t.alignment = TextAnchor::MiddleCenter;
    t.raycastTarget = false;  // the finger goes through to the picture
  });
  go->AddComponent<Outline>([&](Outline& o) {
    o.effectColor = outline;
    o.effectDistance = {6, -6};
  });
  labels_.emplace_back(text);
  return text;
}

void FindNumeral::Show(Vector3 at, int number) {
  Camera* cam = worldCamera.get();
  Text* label = FreeLabel();
  if (!cam || !label) return;
  Vector2 local;
  Vector2 screen = cam->WorldToScreenPoint(at).xy();
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(layer.get(), screen, &local)) return;
  auto* rt = static_cast<RectTransform*>(label->transform());
  label->SetText(std::to_string(number));
  label->SetColor(color);
  label->gameObject()->SetActive(true);
  rt->SetAsLastSibling();  // the newest number on top
  Ref<Text> ref(label);
  const float riseBy = rise;
  const Color shown = color;
  // The scale goes from 0.4 at p = 0 to 1.15 at p = 0.2 and settles at 1 from p = 0.4. The rise
  // slows down: at p = 0.5 it has covered 75 %, or 127.5 of the default 170 units.
  auto pose = [ref, local, riseBy, shown](float p) {
    Text* t = ref.get();
    if (!t) return;
    auto* r = static_cast<RectTransform*>(t->transform());
    // Pops up past its size in the first fifth, rises all along, fades over the last 40 %.
    float pop = p < 0.2f ? 0.4f + 0.75f * std::sin(p / 0.2f * 1.5708f)
                         : 1.15f - 0.15f * std::min(1.0f, (p - 0.2f) / 0.2f);
    r->SetLocalScale({pop, pop, 1});
    r->SetAnchoredPosition(local + Vector2(0, riseBy * (1 - (1 - p) * (1 - p))));
    t->SetColor(shown.WithAlpha(p < 0.6f ? 1.0f : 1 - (p - 0.6f) / 0.4f));
  };
  pose(0);
  // Ends any earlier tween on this label, which could otherwise go on posing it or hide it midway.
  Tweens::Kill(label);
  Tweens::Value(0, 1, seconds, pose).SetEase(Ease::Linear).SetTarget(label).OnComplete([ref] {
    if (ref) ref->gameObject()->SetActive(false);
  });
}
