/*
 * Opens and closes a year picker by scaling the height of its container. Open starts the slider at
 * the current year; Ok passes its work to Close as a callback, which runs when the closing tween
 * ends, stores the chosen year and reports the age. The closing_ flag spans that tween, so a
 * second press has no effect.
 */
#include "Scripts/Menues/AgePanel.h"

#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/YearSlider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Wiring.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;

void AgePanel::Start() {
  WIRING_REQUIRE(container);
  WIRING_REQUIRE(yearSlider);
}

void AgePanel::Open() {
  if (!WIRED(container)) return;
  RectTransform* c = container.get();
  closing_ = false;
  // Taken only while still zero: after a close the container's height is 0, and copying that would
  // make later openings end flat.
  if (startScale == Vector3::zero()) startScale = c->localScale();
  std::vector<Ref<Button>> buttons;
  for (Button* b : gameObject()->GetComponentsInChildren<Button>()) {
    b->SetInteractable(false);
    buttons.emplace_back(b);
  }
  if (YearSlider* s = yearSlider.get()) s->SetValue(YearSlider::CurrentYear());
  c->SetLocalScale({startScale.x, 0, c->localScale().z});
  gameObject()->SetActive(true);
  Tweens::ScaleY(c, startScale.y, 0.36f).SetEase(Ease::OutBack).OnComplete([buttons] {
    for (const Ref<Button>& b : buttons)
      if (Button* button = b.get()) button->SetInteractable(true);
  });
}

void AgePanel::Up() {
  YearSlider* s = yearSlider.get();
  if (s && YearSlider::CurrentYear() >= s->value + 1) s->AddValue(1);
}

void AgePanel::Down() {
  YearSlider* s = yearSlider.get();
  if (s && s->value + 1 >= YearSlider::CurrentYear() - maxAge) s->AddValue(-1);
}

void AgePanel::Ok() {
  if (!WIRED(yearSlider) || closing_) return;
  YearSlider* s = yearSlider.get();
  // A year in the future is refused and the panel stays open. A choice of 2010 made in 2024 is
  // accepted and reports 14.
  if (YearSlider::CurrentYear() < s->value) return;
  Ref<AgePanel> self(this);
  Close([self] {
    AgePanel* p = self.get();
    if (!p) return;
    int year = p->yearSlider ? p->yearSlider->value : 0;
    PlayerPrefs::SetInt(SaveKey::BORN_YEAR, year);
    if (p->OnComplete) p->OnComplete(YearSlider::CurrentYear() - year);
  });
}

void AgePanel::Close() {
  Close([] {});
}

void AgePanel::Close(std::function<void()> callback) {
  if (!WIRED(container) || closing_) return;
  RectTransform* c = container.get();
  closing_ = true;
  Ref<AgePanel> self(this);
  Tweens::ScaleY(c, 0, 0.36f).SetEase(Ease::InBack).OnComplete([self, callback = std::move(callback)] {
    // The callback runs before the object is deactivated and while closing_ is still set, so an Ok
    // or Close called from inside it is ignored.
    if (callback) callback();
    if (AgePanel* p = self.get()) {
      p->closing_ = false;
      p->gameObject()->SetActive(false);
    }
  });
}
