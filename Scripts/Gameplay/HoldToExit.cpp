#include "Scripts/Gameplay/HoldToExit.h"

#include "Scripts/CompletedPanel.h"
#include "engine/core/Services.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

using namespace engine;

void HoldToExit::Awake() { ShowProgress(); }

void HoldToExit::OnPointerDown(PointerEventData&) {
  if (left_) return;
  // Every hold starts from an empty ring: quick presses never add up to a whole hold.
  held_ = true;
  progress_ = 0;
  ShowProgress();
}

void HoldToExit::OnPointerUp(PointerEventData&) { held_ = false; }

void HoldToExit::OnPointerExit(PointerEventData&) { held_ = false; }

void HoldToExit::OnDisable() {
  held_ = false;
  progress_ = 0;
  ShowProgress();
}

void HoldToExit::Update() {
  if (left_) return;
  if (Input::GetKeyDown(Key::Escape)) {
    Exit();
    return;
  }
  // A release the interface did not report (the pointer let go elsewhere) ends the hold too.
  if (held_ && !Input::GetMouseButton(0)) held_ = false;
  const float dt = Time::deltaTime();
  if (held_) {
    progress_ += holdSeconds > 0 ? dt / holdSeconds : 1.0f;
  } else if (progress_ > 0) {
    progress_ -= emptySeconds > 0 ? dt / emptySeconds : 1.0f;
  }
  progress_ = Mathf::Clamp01(progress_);
  ShowProgress();
  if (progress_ >= 1.0f) Exit();
}

void HoldToExit::Exit() {
  if (left_) return;
  left_ = true;
  held_ = false;
  OnExit.Invoke();
  if (CompletedPanel* panel = completedPanel.get()) panel->GoHome();
}

void HoldToExit::ShowProgress() {
  if (Image* r = ring.get()) r->SetFillAmount(progress_);
}
