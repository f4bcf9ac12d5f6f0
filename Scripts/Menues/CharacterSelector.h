#pragma once
// The character roulette: image slots that turn one place per step, a cover over the stage list
// while it turns, and the chosen character's name, pictures and stages once it rests.
#include <vector>

#include "Scripts/CharacterInfo.h"
#include "Scripts/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {
class ScrollRect;
class Text;
}  // namespace engine
class CharacterSlot;
class LevelSelector;
class SinScale;
class SlideAnimation;

class CharacterSelector : public engine::Behaviour {
  ENGINE_COMPONENT(CharacterSelector)
 public:
  engine::Event<CharacterInfo*, SceneLevelInfo*> OnSelectLevel;
  engine::Ref<SlideAnimation> botSelector;
  engine::Ref<SlideAnimation> persiana;
  engine::Ref<LevelSelector> levelSelector;
  engine::Ref<engine::Text> botNameText;
  bool invertDirection = false;
  engine::Ease easeTransition = engine::Ease::OutQuad;
  float transitionRouletteDuration = 0.2f;
  engine::Ref<engine::ScrollRect> scrollLevels;
  std::vector<engine::Ref<CharacterSlot>> slots;
  engine::Ref<SinScale> sinScale;
  std::vector<CharacterInfo*> characters;
  /// Each slot's world position at rest; follows the layout (a resized window moves them).
  std::vector<engine::Vector2> slotPositions;
  std::vector<engine::Vector2> slotScale;
  int direction = 1;
  int currentCharacterIndex = 0;
  engine::Vector2 originalScrollAnchoredPosition;

  CharacterSelector() {
    OnSelectLevel.AddListener([](CharacterInfo*, SceneLevelInfo*) {});
  }
  CharacterSelector(const CharacterSelector& other) = default;

  const std::vector<CharacterInfo*>& Characters() const { return characters; }
  void Next();
  void Previous();
  /// The first character of that name, or null (valid once the selector has been enabled).
  CharacterInfo* GetCharacter(CharacterName cName) const;
  /// A character's name in the player's language, as the dialogues spell it (the text "Name_"
  /// followed by the name); without one, the name as words.
  static std::string DisplayName(CharacterName name);
  /// A space before every capital that does not begin a word.
  static std::string SpacedName(const std::string& name);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override { RefreshSlotPositions(); }

 private:
  engine::Transform* SlotTransform(size_t i) const;
  /// slotPositions from the places kept in the roulette's own units.
  void RefreshSlotPositions();
  void MoveRoulette(float duration);
  void OnStepComplete();
  void SetLevels(int index);

  // The slots' rest places in their parent's units: unlike world positions, these hold when the
  // window changes size, so the roulette turns to the right places whatever the screen.
  std::vector<engine::Vector3> slotPlaces_;
};
