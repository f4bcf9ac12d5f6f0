/*
 * Keeps its transform as a rectangle, null if it is not an interface element.
 */
#include "Scripts/Gameplay/RightBar.h"

#include "engine/ui/RectTransform.h"

void RightBar::Awake() { rect = dynamic_cast<engine::RectTransform*>(transform()); }
