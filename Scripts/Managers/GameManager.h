#pragma once
// Carries the player's choice across scene loads and chooses the next level.
#include <map>
#include <string>
#include <vector>

#include "Scripts/CharacterInfo.h"
#include "Scripts/GameEnums.h"
#include "Scripts/SceneLevelInfo.h"
#include "engine/core/Component.h"

class LoadBar;

class GameManager : public engine::Behaviour {
  ENGINE_COMPONENT(GameManager)
 public:
  /// The one game manager (empty until one was created).
  static inline engine::Ref<GameManager> Instance;

  bool playTutorial = false;
  MenuScreen initialScreen = MenuScreen::None;
  CharacterName currentCharacter = CharacterName::None;
  SceneLevelInfo* currentLevel = nullptr;
  std::vector<CharacterInfo*> CharacterLevels;
  engine::Ref<LoadBar> loadBar;
  std::map<std::string, std::vector<std::string>> usedDialoguesKeys;

  void PlayLevel(SceneLevelInfo* level);
  void PlayNextLevel();
  void GoToMainMenu();

  void AddUsedKey(const std::string& level, const std::string& key);
  void ResetUsedKey(const std::string& level);
  std::map<std::string, std::vector<std::string>>& GetUsedDialoguesKeys() { return usedDialoguesKeys; }

  /// The level after `currentLevel` in play order (logs its choice); null when there are no characters.
  /// `isCompleted(id)` tells whether a level was ever completed.
  SceneLevelInfo* NextLevel(const std::function<bool(const std::string&)>& isCompleted) const;

 protected:
  void Awake() override;

 private:
  void LoadScene(const std::string& name);
};
