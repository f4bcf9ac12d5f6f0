/*
 * Turns elapsed time into a horizontal offset for one label. Update measures the label and passes
 * the width to Step, which waits out the rest, then moves the label along half a sine wave until
 * ResetMove starts the next rest.
 */
#include "Scripts/Menues/TextSinMovement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/core/Wiring.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

void TextSinMovement::ResetMove() {
  currentIntervalTime = 0;
  sinTvalue = 0;
}

void TextSinMovement::Start() { WIRING_REQUIRE(textToMove); }

void TextSinMovement::Update() {
  RectTransform* rt = textToMove.get();
  Text* label = rt->GetComponent<Text>();
  Step(Time::motionDeltaTime(), label ? label->preferredWidth() : 0);
}

void TextSinMovement::Step(float dt, float p) {
  RectTransform* rt = textToMove.get();
  if (!rt) return;
  float y = rt->anchoredPosition().y;
  if (p <= kShownWidth) {
    rt->SetAnchoredPosition({0, y});
    return;
  }
  currentIntervalTime += dt;
  if (currentIntervalTime <= intervalTime) return;
  sinTvalue += dt * moveSpeed;
  // The sine runs 0, 1, 0 as sinTvalue goes from 0 to pi: a 500 wide label moves from 0 to -100
  // and back.
  rt->SetAnchoredPosition({-(p - kShownWidth) * std::sin(sinTvalue), y});
  if (sinTvalue >= 3.1415927f) ResetMove();
}
