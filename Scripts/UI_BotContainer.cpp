/*
 * Switches on the objects whose id matches and off the others.
 */
#include "Scripts/UI_BotContainer.h"

void UI_BotContainer::SetCharacterImage(CharacterName id) {
  for (CharacterIdentifier& c : characters)
    if (engine::GameObject* t = c.target.get()) t->SetActive(c.id == id);
}
