#pragma once
// Base of interactive controls (buttons, scroll bars): interactable state and the pressed look.
//
// The look follows the state: normal, pressed (held down with the pointer over it), highlighted
// (pointer over it, pressed elsewhere) or disabled (not interactable, or a CanvasGroup above says
// so). With ColorTint the target graphic's state tint fades to the state's colour; with
// `scaleOnPress` the control shrinks by `pressedScale` while pressed. The tint does not touch the
// graphic's own colour, and the scale is undone by division, so tweens of either keep working.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };
  struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // seconds of unscaled time
  };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  bool scaleOnPress = false;
  float pressedScale = 0.92f;
  /// The graphic the tint applies to; when empty, the first graphic on this object at Awake.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  /// Interactable, and not under a CanvasGroup that forbids interaction.
  bool IsInteractable() const;
  /// Enabled and on an active object.
  bool IsActive() const { return isActiveAndEnabled(); }
  State currentState() const { return state_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable&) = default;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  State ComputeState() const;
  void ApplyState(bool instant);
  Color StateColor(State s) const;

  bool interactable_ = true;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  bool scaled_ = false;
  State state_ = State::Normal;
  Color tintFrom_ = Color::white(), tintTo_ = Color::white();
  float fadeTime_ = 0, fadeLength_ = 0;
};

/// A Selectable that raises `onClick` when pressed and released over it while interactable.
class Button : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(Button)
 public:
  Action onClick;
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
