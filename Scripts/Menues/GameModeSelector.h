/*
 * Declares the state and the entry points of the stage browser. A caller passes a character and a
 * level to Initialize, after which the arrows, the slots and the toast work from the stored
 * selection. The private index helpers find that selection again in the lists, and MovePanel
 * animates the change between two selections.
 */
#pragma once
// The mode selector: one stage of one character with a slot per game mode; arrows step through
// the stages and on to the next or previous character.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioConfig.h"
#include "Scripts/CharacterInfo.h"
#include "Scripts/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class GameModeSlot_UI;
class UI_BotContainer;

class GameModeSelector : public engine::Behaviour {
  ENGINE_COMPONENT(GameModeSelector)
 public:
  // Sent by GoToGameplay with the level found for the chosen mode.
  engine::Event<SceneLevelInfo*> OnPlay;
  Varnock::Skelby::AudioConfigPtr moveLevelSfx;
  Varnock::Skelby::AudioConfigPtr moveMorphonSfx;
  engine::Ref<UI_BotContainer> botContainer;
  engine::Ref<engine::Image> levelPreviewUmage;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::RectTransform> selectPanel;
  engine::Ref<engine::RectTransform> toastRect;
  // Seconds the toast stays still between its entrance and its exit.
  float toastReadingTime = 5;
  std::vector<engine::Ref<GameModeSlot_UI>> gameModes;
  // Id of the level on show, from which the ids of the other modes are built.
  std::string levelTarget;
  // Plain pointers copied from the game manager at each Initialize; this class does not delete
  // them.
  std::vector<CharacterInfo*> allcharacters;
  CharacterInfo* currentCharacter = nullptr;
  SceneLevelInfo* currentLevel = nullptr;
  // Both positions stay at minus infinity until Awake finds the matching rectangle.
  engine::Vector3 startGamemodePanelPos{-INFINITY, -INFINITY, -INFINITY};
  engine::Vector3 startCharacterPos{-INFINITY, -INFINITY, -INFINITY};
  engine::Ref<engine::RectTransform> lastToastTarget;

  GameModeSelector() {
    OnPlay.AddListener([](SceneLevelInfo*) {});
  }
  GameModeSelector(const GameModeSelector& other) = default;

  void Initialize(CharacterInfo* selectedCharacter, SceneLevelInfo* selectedLevel);
  void GoToGameplay(GameModeName mode);
  void NextStage();
  void PreviousStage();
  void ShowToast(engine::RectTransform* target);

 protected:
  void Awake() override;

 private:
  engine::RectTransform* CharacterRect() const;
  int StageIndex() const;
  int CharacterIndex() const;
  // A direction of -1 sends the panel out to the left and 1 to the right; `action` runs between
  // the two halves of the slide.
  void MovePanel(int direction, bool moveCharacter, std::function<void()> action);
  void SetButtonsEnabled(bool enabled);
};
