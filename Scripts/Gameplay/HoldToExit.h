#pragma once
// The play scene's way home that a child does not take by accident: the home button must be held
// until its ring has filled (`holdSeconds`); letting go sooner, or sliding off the button, empties
// the ring again. The Escape key (a phone's back key arrives as it) goes home on a single press,
// from a finished level too. Every find is saved as it is made, so leaving keeps them all.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Image;
}
class CompletedPanel;

class HoldToExit : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerExitHandler {
  ENGINE_COMPONENT(HoldToExit)
 public:
  /// Seconds the button must be held.
  float holdSeconds = 1.5f;
  /// Seconds a full ring takes to empty once let go.
  float emptySeconds = 0.25f;
  /// The ring that fills while the button is held (a radially filled image).
  engine::Ref<engine::Image> ring;
  /// Goes home (the completion panel's home action, which also serves an unfinished level).
  engine::Ref<CompletedPanel> completedPanel;
  /// Raised once, as the way home is taken.
  engine::Action OnExit;

  float progress() const { return progress_; }
  bool held() const { return held_; }
  /// Goes home now (once; later calls do nothing).
  void Exit();

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void ShowProgress();
  float progress_ = 0;
  bool held_ = false;
  bool left_ = false;
};
