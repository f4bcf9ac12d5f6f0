/*
 * Runs a tutorial step in which a hand points at a target. SetTarget comes before Initialize,
 * which lays a copy of the hand, makes a press on the copy trigger the target's own action and
 * subscribes to that action, so that a press on either one leads to Complete. Complete drops the
 * subscriptions, hides the hand and passes on to the base class.
 */
#include "Scripts/Tutorial/HandTutorialObjective.h"

#include "Scripts/Gameplay/ITouckeable.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Wiring.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;

// The target's touchable is stored as a Component and cast back to the interface here; the result
// is null when the target has none.
ITouckeable* HandTutorialObjective::touchable() const { return dynamic_cast<ITouckeable*>(touchable_.get()); }

void HandTutorialObjective::SetTarget(GameObject* newTarget, bool isRect, bool center) {
  target = newTarget;
  isRectObject = isRect;
  getCenter = center;
}

TutorialHand* HandTutorialObjective::laidHand() const { return laid_ ? hand.get() : nullptr; }

Vector2 HandTutorialObjective::PointOn(GameObject* t) const {
  Vector3 p = t ? t->transform()->position() : Vector3{};
  if (isRectObject && getCenter && t)
    if (auto* rt = dynamic_cast<RectTransform*>(t->transform())) {
      Rect r = rt->rect();
      p = p - Vector3{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0};
    }
  return {p.x, p.y};
}

void HandTutorialObjective::FollowPressesOn(GameObject* control) {
  if (!control) return;
  Ref<HandTutorialObjective> self(this);
  auto follow = [self] {
    if (self) self->Complete();
  };
  // Follows the same preference as Initialize: a button wins over a touchable, so only one of them
  // is subscribed to.
  if (Button* b = control->GetComponentInChildren<Button>()) follow_.push_back(b->onClick.Subscribe(follow));
  else if (auto* t = control->GetComponentInChildren<ITouckeable>()) follow_.push_back(t->SubscribeOnClick(follow));
}

void HandTutorialObjective::Start() { WIRING_REQUIRE(hand); }

void HandTutorialObjective::Initialize() {
  done_ = false;
  if (!WIRED(hand)) return;
  TutorialHand* tpl = hand.get();
  Transform* parent = handParent ? handParent.get() : tpl->transform()->parent();
  TutorialHand* copy = engine::Instantiate(tpl, parent);
  // From here `hand` names the copy and not the template; laid_ records that, so laidHand gives
  // null until a copy exists.
  hand = copy;
  laid_ = true;

  GameObject* t = target.get();
  button = t ? t->GetComponentInChildren<Button>() : nullptr;
  touchable_ = t ? dynamic_cast<Component*>(t->GetComponentInChildren<ITouckeable>()) : nullptr;

  if (touchable_) {
    Ref<Component> what = touchable_;
    copy->OnClick.RemoveAllListeners();
    copy->OnClick.AddListener([what] {
      if (auto* touch = dynamic_cast<ITouckeable*>(what.get())) touch->Invoke();
    });
  }
  // A button takes the press instead: a target that is both must not act twice.
  if (button) {
    Ref<Button> b = button;
    copy->OnClick.RemoveAllListeners();
    copy->OnClick.AddListener([b] {
      if (b) b->onClick.Invoke();
    });
  }
  // The target's own action ends the step, whether the hand passed the press on or the player
  // pressed the target directly; a target with neither ends it through the hand.
  FollowPressesOn(t);
  Ref<HandTutorialObjective> self(this);
  copy->OnClick.AddListener([self] {
    if (self) self->Complete();
  });
  copy->TouchThis(PointOn(t), showCircle, showText);
}

void HandTutorialObjective::Complete() {
  // One press can arrive twice, through the target's action and through the hand's last listener;
  // the second does nothing until Initialize clears done_.
  if (done_) return;
  done_ = true;
  follow_.clear();
  if (TutorialHand* h = laidHand(); h && h->gameObject()->activeSelf()) h->Hide();
  TutorialObjective::Complete();
}
