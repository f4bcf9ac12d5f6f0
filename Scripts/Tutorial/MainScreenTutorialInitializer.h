#pragma once
// Starts the main-screen tutorial the first time the menu scene opens after the first-level
// tutorial: it opens the character selection and runs the menu steps; at their end the
// preference "MainSceneTutorialComplete" becomes 1.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class MenuManager;
class TutorialManager;

class MainScreenTutorialInitializer : public engine::Behaviour {
  ENGINE_COMPONENT(MainScreenTutorialInitializer)
 public:
  engine::Ref<TutorialManager> tutorialManager;
  /// The main screen (kept for the scene's wiring; the logic does not use it).
  engine::Ref<engine::Behaviour> mainScreen;
  engine::Ref<MenuManager> menuManager;
  /// Opens the character selection in place of the menu manager when set (tests, other menus).
  std::function<void()> goToSelectCharacter;

  /// True when the flags ask for the tutorial: the first-level one done, this one not.
  static bool ShouldRun();
  void Initialize();

 protected:
  void Start() override;

 private:
  void Complete();
  engine::NotCopied<engine::Subscription> managerComplete_;
};
