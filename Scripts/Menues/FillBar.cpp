/*
 * Sets the fill's width relative to its container: at width 200, a value of 0.25 gives a size
 * delta of -150. Exactly 0 hides the fill.
 */
#include "Scripts/Menues/FillBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void FillBar::Start() {
  WIRING_REQUIRE(conteiner);
  WIRING_REQUIRE(target);
}

void FillBar::Set(float value) {
  value_ = value;
  if (!WIRED(conteiner) || !WIRED(target)) return;
  RectTransform* c = conteiner.get();
  RectTransform* t = target.get();
  float w = c->rect().width;
  t->SetSizeDelta({-(w - w * value), t->sizeDelta().y});
  t->gameObject()->SetActive(value != 0);
}
