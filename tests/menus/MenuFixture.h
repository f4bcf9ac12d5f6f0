#pragma once
// The menu scene as the game builds it, on the null backend, over made-up characters and stages
// (ids "<Character>_<Stage>_<Mode>"), with the game, save, language and audio managers it needs.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/CharacterInfo.h"
#include "Scripts/Managers/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "tests/support/TestWorld.h"

class AgePanel;
class CharacterSelector;
class GameManager;
class GameModeSelector;
class MainScreen;
class MenuManager;
class SaveManager;
class SettingsMenu;

namespace menus_test {

struct MenuScene {
  /// `stages[i]` stages for character i (the five characters in enum order, as many as given).
  explicit MenuScene(std::vector<int> stages = {3, 3, 3, 3, 3});
  ~MenuScene();

  testing_support::TestWorld world;
  std::vector<std::unique_ptr<SceneLevelInfo>> levels;
  std::vector<std::unique_ptr<CharacterInfo>> characters;
  GameManager* game = nullptr;
  SaveManager* save = nullptr;

  /// Builds the menu scene and runs its first frames.
  void Build();
  CharacterInfo* character(int i) const { return characters[static_cast<size_t>(i)].get(); }
  /// The level of mode `mode` (0 Classic .. 4 Counting) of stage `stage` of character `c`.
  SceneLevelInfo* level(int c, int stage, int mode = 0) const;
  GameData& progress();

  MenuManager* menus() const;
  MainScreen* mainScreen() const;
  CharacterSelector* roulette() const;
  GameModeSelector* modes() const;
  SettingsMenu* settings() const;
  AgePanel* agePanel() const;
  /// The name of the menu on top of the stack ("" when it is empty).
  std::string current() const;

  /// The screen point at the middle of an element (the null screen is 1920 x 1080, one unit a pixel).
  static engine::Vector2 Centre(engine::GameObject* element);
  void Tap(engine::GameObject* element);
  /// The first object of that name under `root` (active or not).
  static engine::GameObject* Find(engine::GameObject* root, const std::string& name);
  engine::GameObject* Find(const std::string& name) const;
};

}  // namespace menus_test
