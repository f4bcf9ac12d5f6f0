#pragma once
// Plays the level by itself, for headless runs and checks: it closes open dialogues, glides the
// camera to each wanted object and taps it, through the same pointer input a player's finger gives.
// Started at the menus it plays the whole game from there, one level after another.
#include "Scripts/MenuAutoplay.h"
#include "Scripts/StartSettings.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class Autoplay : public engine::Behaviour {
  ENGINE_COMPONENT(Autoplay)
 public:
  /// Stop tapping after this many finds (-1: no limit).
  int maxFinds = -1;
  /// Seconds between actions, so that animations and flights can be seen in screenshots.
  float pause = 0.35f;
  /// Plays from the menus: taps its way to the next level there (following the first-run
  /// tutorials) and goes home at each level's end. Otherwise it plays the level it is in and
  /// goes on to the next one.
  bool menus = false;
  /// Leaves each tap to real input: prints where it would tap ("Autoplay: tap X Y", as fractions
  /// of the screen from its top left) and waits, so that a test can send the touches instead.
  bool printTaps = false;
  /// Seconds to wait for a printed tap to come back before asking again.
  float printedTapWait = 1.5f;
  int finds() const { return finds_; }
  /// The autoplay the start settings ask for, on `go` (null when they ask for none): it plays
  /// from the menus unless the game started in a level.
  static Autoplay* AddFor(engine::GameObject* go, const StartSettings& start);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Act();
  /// The level being played: dialogues, finds, the completion panel.
  void PlayLevel();
  /// The play scene's first-run tutorial, while it runs: true when it asks for something (done
  /// or being waited for), so that nothing else is tapped.
  bool FollowTutorial();
  void Tap(engine::Vector2 screen);
  MenuAutoplay menu_;
  int systemId_ = 0;
  int finds_ = 0;
  int phase_ = 0;  // 0 idle, 1 pressed (release next frame)
  int coveredTries_ = 0;
  engine::Vector2 tapAt_;
  double nextAction_ = 0;
};
