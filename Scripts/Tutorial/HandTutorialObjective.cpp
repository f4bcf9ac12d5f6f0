#include "Scripts/Tutorial/HandTutorialObjective.h"

#include "Scripts/Gameplay/ITouckeable.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;

ITouckeable* HandTutorialObjective::touchable() const { return dynamic_cast<ITouckeable*>(touchable_.get()); }

void HandTutorialObjective::SetTarget(GameObject* newTarget, bool isRect, bool center) {
  target = newTarget;
  isRectObject = isRect;
  getCenter = center;
}

void HandTutorialObjective::Initialize() {
  TutorialHand* tpl = hand.get();
  if (!tpl) return;
  Transform* parent = handParent ? handParent.get() : tpl->transform()->parent();
  TutorialHand* copy = engine::Instantiate(tpl, parent);
  hand = copy;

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
  Ref<HandTutorialObjective> self(this);
  copy->OnClick.AddListener([self] {
    if (self) self->Complete();
  });

  Vector3 p = t ? t->transform()->position() : Vector3{};
  if (isRectObject && getCenter && t)
    if (auto* rt = dynamic_cast<RectTransform*>(t->transform())) {
      Rect r = rt->rect();
      p = p - Vector3{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0};
    }
  copy->TouchThis({p.x, p.y}, showCircle, showText);
}
