/*
 * Looks up the slot's image and rect transform on waking, keeping references already set.
 */
#include "Scripts/CharacterSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void CharacterSlot::Awake() {
  if (!image) image = GetComponent<Image>();
  if (!rectTransform) rectTransform = dynamic_cast<RectTransform*>(transform());
}
