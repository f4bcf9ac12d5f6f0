/*
 * Derives a control's state from two pointer flags and its interactability, and shows it as a tint
 * and an optional shrink. The pointer handlers change a flag and apply the state at once. Update
 * works it out again each frame, which is how a change made by SetInteractable or a CanvasGroup
 * reaches the look, and then moves the running fade on.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(transform()); }

Selectable::State Selectable::ComputeState() const {
  // Disabled wins over the pointer flags. A held control returns to Normal when the pointer slides
  // off and to Pressed when it slides back.
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

Color Selectable::StateColor(State s) const {
  Color c = colors.normalColor;
  switch (s) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
  }
  return c * colors.colorMultiplier;
}

void Selectable::ApplyState(bool instant) {
  State s = ComputeState();
  bool changed = s != state_;
  state_ = s;
  bool wantScaled = scaleOnPress && s == State::Pressed && pressedScale > 0;
  // scaled_ records that the factor is applied, so repeated calls shrink the control once: 1
  // becomes 0.92 and later 1 again.
  if (wantScaled != scaled_) {
    Vector3 ls = transform()->localScale();
    transform()->SetLocalScale(wantScaled ? ls * pressedScale : ls / pressedScale);
    scaled_ = wantScaled;
  }
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color goal = transition == Transition::ColorTint ? StateColor(s) : Color::white();
  if (instant || colors.fadeDuration <= 0) {
    g->SetStateTint(goal);
    tintTo_ = goal;
    fadeLength_ = 0;
  } else if (changed || !(goal == tintTo_)) {
    // Starting from the tint now shown keeps an interrupted fade from jumping. Comparing the goal
    // as well lets an edited colour fade in without a state change.
    tintFrom_ = g->stateTint();
    tintTo_ = goal;
    fadeTime_ = 0;
    fadeLength_ = colors.fadeDuration;
  }
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  state_ = ComputeState();
  ApplyState(true);
}

// Forgets the pointer and takes back shrink and tint, so no press is left over when OnEnable
// computes the state again.
void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
  if (scaled_ && pressedScale > 0) transform()->SetLocalScale(transform()->localScale() / pressedScale);
  scaled_ = false;
  if (Graphic* g = targetGraphic.get()) g->SetStateTint(Color::white());
  state_ = State::Normal;
  fadeLength_ = 0;
}

void Selectable::Update() {
  ApplyState(false);
  if (fadeLength_ > 0) {
    // Unscaled time keeps the fade running while game time is slowed or stopped.
    fadeTime_ += Time::unscaledDeltaTime();
    float t = Mathf::Clamp01(fadeTime_ / fadeLength_);
    if (Graphic* g = targetGraphic.get()) g->SetStateTint(Color::Lerp(tintFrom_, tintTo_, t));
    if (t >= 1) fadeLength_ = 0;
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  pointerDown_ = true;
  ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  ApplyState(false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyState(false);
}

void Button::OnPointerClick(PointerEventData&) {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
