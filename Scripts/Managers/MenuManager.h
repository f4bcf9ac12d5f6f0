#pragma once
// Shows one menu of the menu scene at a time and keeps the way back as a stack; picks the menu
// the scene opens on.
#include <vector>

#include "Scripts/CharacterInfo.h"
#include "engine/core/Component.h"

class CharacterSelector;
class GameModeSelector;
class MainScreen;

class MenuManager : public engine::Behaviour {
  ENGINE_COMPONENT(MenuManager)
 public:
  engine::Ref<MainScreen> mainScreen;
  engine::Ref<CharacterSelector> characterRoullete;
  engine::Ref<GameModeSelector> gameModeSelector;
  SceneLevelInfo* tutorialLevel = nullptr;
  std::vector<engine::Ref<engine::GameObject>> menues;

  void GoToSelectCharacter();
  void GoToGameModeScreen(CharacterInfo* character, SceneLevelInfo* selectedLevel);
  void PlayLevel(SceneLevelInfo* level);
  void Back();
  /// The menu shown now (the top of the stack), or null.
  engine::GameObject* CurrentMenu() const;
  /// Whether the first menu was chosen (the start step ran).
  bool started() const { return started_; }

 protected:
  void Start() override;

 private:
  void GoToMenu(engine::GameObject* nextMenu);
  bool started_ = false;
};
