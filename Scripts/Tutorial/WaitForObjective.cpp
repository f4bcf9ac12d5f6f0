#include "Scripts/Tutorial/WaitForObjective.h"

#include "Scripts/Gameplay/ObjectiveBar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"

using namespace engine;

void WaitForObjective::Awake() {
  if (GameObject* b = bg.get()) b->SetActive(false);
}

void WaitForObjective::Start() { WIRING_REQUIRE(bar); }

void WaitForObjective::Initialize() {
  if (!WIRED(bar)) return;
  ObjectiveBar* b = bar.get();
  // Kept for the bar's life: later finds raise this step's event again, which the sequencer no
  // longer hears.
  Ref<WaitForObjective> self(this);
  b->OnCollect.AddListener([self] {
    if (self) self->Complete();
  });
}

void WaitForObjective::Complete() {
  TutorialObjective::Complete();
  if (GameObject* b = bg.get()) b->SetActive(false);
}
