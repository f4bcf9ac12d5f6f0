#include "Scripts/CompletedPanel.h"

#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "engine/core/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
Tween AnchorX(RectTransform* rt, float to, float seconds) {
  Ref<RectTransform> r(rt);
  return Tweens::To([r] { return r ? r->anchoredPosition().x : 0.0f; },
                    [r](float x) {
                      if (r) r->SetAnchoredPosition({x, r->anchoredPosition().y});
                    },
                    to, seconds)
      .SetTarget(rt);
}
// How far a bar must move to leave its parent's rectangle entirely: its width and the gap
// between it and the edge it leaves by (a bar standing in from the edge would otherwise leave a
// strip of itself on the screen).
float OutLeft(const RectTransform& bar) {
  auto* parent = dynamic_cast<const RectTransform*>(bar.parent());
  float parentWidth = parent ? parent->rect().width : 0;
  return bar.anchorMax().x * parentWidth + bar.offsetMax().x;
}
float OutRight(const RectTransform& bar) {
  auto* parent = dynamic_cast<const RectTransform*>(bar.parent());
  float parentWidth = parent ? parent->rect().width : 0;
  return (1 - bar.anchorMin().x) * parentWidth - bar.offsetMin().x;
}
// A column leaves by the side of the screen it stands on (the layout may have put either bar on
// either side): the distance to move, negative to the left.
bool OnRightHalf(const RectTransform& bar) { return bar.anchorMin().x + bar.anchorMax().x > 1; }
float OutBySide(const RectTransform& bar) { return OnRightHalf(bar) ? OutRight(bar) : -OutLeft(bar); }
Tween Anchor(RectTransform* rt, Vector2 to, float seconds) {
  return Tweens::Property<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition>(rt, to, seconds);
}
}  // namespace

void CompletedPanel::Awake() {
  if (mcTransform) mcTransform->gameObject()->SetActive(false);
  if (homeButton) homeButton->SetActive(false);
  if (nextButton) nextButton->SetActive(false);
  // Each curtain waits beyond the edge of the screen it stands at (a mirrored layout changes them).
  auto outside = [](const RectTransform& bar) {
    return Vector2(OnRightHalf(bar) ? bar.rect().width : -bar.rect().width, 0);
  };
  if (blackLeftBar) {
    blackLeftBarPos = blackLeftBar->anchoredPosition();
    blackLeftBar->SetAnchoredPosition(blackLeftBarPos + outside(*blackLeftBar));
  }
  if (blackRightBar) {
    blackRightBarPos = blackRightBar->anchoredPosition();
    blackRightBar->SetAnchoredPosition(blackRightBarPos + outside(*blackRightBar));
  }
}

void CompletedPanel::Open() {
  gameObject()->SetActive(true);
  if (nextButton)
    if (auto* rt = dynamic_cast<RectTransform*>(nextButton->transform()))
      LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  if (GameManager* gm = GameManager::Instance.get(); gm && gm->currentLevel) gm->currentLevel->isCompleted = true;
  if (leftBar) AnchorX(leftBar.get(), leftBar->anchoredPosition().x + OutBySide(*leftBar), 0.26f);
  if (rightBar) AnchorX(rightBar.get(), rightBar->anchoredPosition().x + OutBySide(*rightBar), 0.26f);
  for (GameObject* go : {mcTransform ? mcTransform->gameObject() : nullptr, homeButton.get(), nextButton.get()}) {
    if (!go) continue;
    go->transform()->SetLocalScale({0, 0, 0});
    go->SetActive(true);
  }
  Sequence seq = Tweens::Sequence();
  if (mcTransform) seq.Append(Tweens::Scale(mcTransform.get(), 1.0f, 1.0f).SetEase(mcCurve));
  if (homeButton) seq.Append(Tweens::Scale(homeButton->transform(), 1.0f, 0.25f).SetEase(mcCurve));
  if (!hideNextButton && nextButton) seq.Append(Tweens::Scale(nextButton->transform(), 1.0f, 0.25f).SetEase(mcCurve));
  Ref<CompletedPanel> self(this);
  seq.SetTarget(this).OnComplete([self] {
    if (self && self->dialogueController) self->dialogueController->CompleteLevelDialog();
  });
  if (blackLeftBar) Anchor(blackLeftBar.get(), blackLeftBarPos, 1.0f);
  if (blackRightBar) Anchor(blackRightBar.get(), blackRightBarPos, 1.0f);
}

void CompletedPanel::GoHome() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return;
  gm->initialScreen = MenuScreen::GameModeSelector;
  if (PlayerPrefs::GetInt(SaveKey::MAIN_SCENE_TUTORIAL, 0) == 0) gm->initialScreen = MenuScreen::BotSelector;
  gm->GoToMainMenu();
}

void CompletedPanel::NextLevel() {
  if (GameManager* gm = GameManager::Instance.get()) gm->PlayNextLevel();
}
