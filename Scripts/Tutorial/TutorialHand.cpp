/*
 * Shows the hand over a point and pulses it until it is hidden or pressed. TouchThis places it,
 * switches the optional parts and starts the tween; Hide stops that tween by its id.
 */
#include "Scripts/Tutorial/TutorialHand.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

void TutorialHand::Awake() {
  if (Button* b = pressButton.get()) pressSubscription_ = b->onClick.Subscribe([this] { PressButton(); });
}

void TutorialHand::Place(Vector2 pos) {
  if (RectTransform* mark = markContainer.get()) mark->SetPosition({pos.x, pos.y, 0});
}

void TutorialHand::TouchThis(Vector2 pos, bool showCircle, bool showText) {
  Place(pos);
  gameObject()->SetActive(true);
  if (Image* ring = circle.get()) ring->SetEnabled(showCircle);
  if (Text* label = text.get()) label->gameObject()->SetActive(showText);
  // Grows to 1.1 and shrinks back, 0.26 s each way; with -1 loops it never ends by itself, so Hide
  // has to kill it.
  if (GameObject* graphic = hand.get())
    Tweens::Scale(graphic->transform(), 1.1f, 0.26f).SetLoops(-1, LoopType::Yoyo).SetId(TweenId(kTweenId));
  Log::Info(Format("Hand: Pos [{0}], showCircle [{1}], showText [{2}]", pos, showCircle, showText));
}

void TutorialHand::Hide() {
  Tweens::Kill(TweenId(kTweenId), false);
  gameObject()->SetActive(false);
}

void TutorialHand::PressButton() {
  // Hidden before the listeners run, so they find the hand already gone.
  Hide();
  OnClick.Invoke();
}
