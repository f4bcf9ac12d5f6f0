/*
 * Keeps the images' own colours from waking, puts them back at each Show, and on a press fades
 * them to clear before raising OnClick. Show sets the active flag and the press clears it, so one
 * showing answers a single press.
 */
#include "Scripts/Tutorial/TutorialArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

void TutorialArrow::Awake() {
  startColor.clear();
  for (Image* img : GetComponentsInChildren<Image>(true)) startColor.emplace_back(Ref<Image>(img), img->color());
}

void TutorialArrow::Show() {
  active = true;
  gameObject()->SetActive(true);  // the first activation records the colours (Awake)
  for (auto& [img, color] : startColor)
    if (Image* i = img.get()) i->SetColor(color);
  if (Text* t = message.get()) t->SetColor(Color(1, 1, 1, 1));
}

void TutorialArrow::Hide() {
  active = false;
  gameObject()->SetActive(false);
}

void TutorialArrow::SetText(const std::string& text) {
  if (Text* t = message.get()) t->SetText(text);
}

void TutorialArrow::Update() {
  if (!active || !Input::GetMouseButtonDown(0)) return;
  Log::Info("Arrow Completed");
  active = false;
  Sequence fade = Tweens::Sequence();
  // The message's fade, or an equal pause without one, comes first so that the images' fades have
  // a step to run beside.
  if (Text* t = message.get()) fade.Append(Tweens::Tint(t, Color(1, 1, 1, 0), kFadeSeconds));
  else fade.AppendInterval(kFadeSeconds);
  for (auto& [img, color] : startColor)
    if (Image* i = img.get()) fade.Join(Tweens::Tint(i, color.WithAlpha(0), kFadeSeconds));
  // The arrow may be gone before the fade ends, hence a checked reference instead of a bare this.
  Ref<TutorialArrow> self(this);
  fade.OnComplete([self] {
    if (self) self->OnClick.Invoke();
  });
}
