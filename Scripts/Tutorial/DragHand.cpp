/*
 * Shows a pulsing drag hint a moment after Show and ends it at the first press made while it is
 * up; `completed` then turns later Show calls away.
 */
#include "Scripts/Tutorial/DragHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

void DragHand::Awake() { Hide(); }

void DragHand::Show() {
  if (!gameObject()->activeInHierarchy() || completed) return;
  StartRoutine(ShowAfterDelay());
}

Routine DragHand::ShowAfterDelay() {
  co_await WaitForSeconds{kShowDelay};
  if (GameObject* c = container.get()) c->SetActive(true);
  for (const Ref<Image>& ref : images)
    if (Image* img = ref.get())
      Tweens::Fade(img, 0.5f, kPulseSeconds).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutCubic);
}

void DragHand::Update() {
  GameObject* c = container.get();
  // A press before the container is up does not count, so the hint still appears after its delay.
  if (!c || !c->activeSelf() || !Input::GetMouseButtonDown(0)) return;
  completed = true;
  Hide();
}

void DragHand::Hide() {
  if (GameObject* c = container.get()) c->SetActive(false);
}
