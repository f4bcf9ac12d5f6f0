#pragma once
// The character picture of the mode selector: one object per character, only the chosen one shown.
#include <vector>

#include "Scripts/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class UI_BotContainer : public engine::Behaviour {
  ENGINE_COMPONENT(UI_BotContainer)
 public:
  struct CharacterIdentifier {
    CharacterName id = CharacterName::None;
    engine::Ref<engine::GameObject> target;
  };
  std::vector<CharacterIdentifier> characters;

  void SetCharacterImage(CharacterName id);
};
