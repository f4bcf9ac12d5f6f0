#pragma once
// The menu scene's first-run tutorial: BuildMainScreenTutorial with the menu manager and look-ups
// of the three targets; it may be called before or after the menu manager is made.
#include <functional>
#include <vector>

namespace engine {
class Behaviour;
class GameObject;
class RectTransform;
}  // namespace engine
class MainScreenTutorialInitializer;
class MenuManager;

struct MainScreenTutorialTargets {
  /// The menu canvas; the hands go on top of everything in it.
  engine::RectTransform* canvas = nullptr;
  MenuManager* menuManager = nullptr;
  /// Used in place of menuManager->GoToSelectCharacter() when set.
  std::function<void()> goToSelectCharacter;
  /// Looked up when each hand step starts: the character in front on the roulette, a stage card
  /// of the stage list, and a mode slot of the mode selector. Each should carry the button (or
  /// touchable) that the press is passed on to.
  std::function<engine::GameObject*()> roulette;
  std::function<engine::GameObject*()> stageCard;
  std::function<engine::GameObject*()> modeSlot;
  /// The other controls that do what a step asks (the other stage cards, the other open modes):
  /// a child who presses one of them has followed the step.
  std::function<std::vector<engine::GameObject*>()> otherStageCards;
  std::function<std::vector<engine::GameObject*>()> otherModes;
  engine::Behaviour* mainScreen = nullptr;
};

/// The menu steps: the hand on the roulette, on a stage card, on a mode.
MainScreenTutorialInitializer* BuildMainScreenTutorial(const MainScreenTutorialTargets& targets);
