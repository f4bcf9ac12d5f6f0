#pragma once
// The autoplayer's way through the menu scene: it picks the level a player going through the game
// in order would play next and says where a finger would tap to get there (Play, the roulette's
// arrows, a stage card, the mode selector's arrows, Back, a mode). On the first runs it only
// follows the tutorial hands.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/CharacterInfo.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
}
class TutorialHand;

class MenuAutoplay {
 public:
  /// The first level in menu order (character by character, stage by stage, mode by mode) that is
  /// open and not completed; null once every one is. A stage's main level is always open, its
  /// other modes once the main level was completed, as the mode selector locks them.
  static SceneLevelInfo* NextLevel(const std::vector<CharacterInfo*>& characters,
                                   const std::function<bool(const std::string&)>& isCompleted);
  /// NextLevel over the game's characters and the saved progress.
  static SceneLevelInfo* NextLevel();

  /// Where to tap in the menu scene now; nothing while a menu moves, a tutorial hand is on its
  /// way, or there is nothing left to play.
  std::optional<engine::Vector2> NextTap();
  /// Set once the menus cannot lead to the level picked (a mode that stays locked); `problem` says why.
  bool stuck() const { return !problem_.empty(); }
  const std::string& problem() const { return problem_; }

  /// The screen point at the middle of an interface element, when a finger pressing there would
  /// reach that element's own click handler (nothing covers it, it is on screen and interactable).
  static std::optional<engine::Vector2> TapPoint(engine::GameObject* element);
  /// Where to press a tutorial hand that is showing, once it has stopped moving on screen.
  std::optional<engine::Vector2> HandTap(TutorialHand* hand);

 private:
  std::optional<engine::Vector2> Tap(std::optional<engine::Vector2> at, const std::string& what);
  std::optional<engine::Vector2> lastHand_;
  std::string problem_;
  bool allDoneLogged_ = false;
};
