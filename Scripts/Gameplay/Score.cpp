/*
 * Writes the total and the current count to separate labels, so a find rewrites only the count; an
 * unset label is skipped.
 */
#include "Scripts/Gameplay/Score.h"

#include <string>

#include "engine/ui/Text.h"

void Score::Initialize(int max, int current) {
  if (targetScoreText) targetScoreText->SetText("/" + std::to_string(max));
  SetCurrent(current);
}

void Score::SetCurrent(int current) {
  if (currentScoreText) currentScoreText->SetText(std::to_string(current));
}
