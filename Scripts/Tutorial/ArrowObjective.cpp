#include "Scripts/Tutorial/ArrowObjective.h"

#include "Scripts/Tutorial/TutorialArrow.h"
#include "engine/core/Wiring.h"

void ArrowObjective::Awake() {
  if (TutorialArrow* a = arrow.get()) a->Hide();
}

void ArrowObjective::Start() { WIRING_REQUIRE(arrow); }

void ArrowObjective::Initialize() {
  if (!WIRED(arrow)) return;
  TutorialArrow* a = arrow.get();
  a->Show();
  arrowClick_ = a->OnClick.Subscribe([this] { Complete(); });
}

void ArrowObjective::Complete() {
  // The arrow stays as its fade left it: hiding it here would cut the fade short.
  arrowClick_.reset();
  TutorialObjective::Complete();
}
