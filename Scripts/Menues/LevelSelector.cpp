/*
 * Fills a fixed row of cards with stages and scrolls it by steps. OnEnable collects the cards, so
 * it has to run before LoadLevels has anything to fill.
 */
#include "Scripts/Menues/LevelSelector.h"

#include <algorithm>

#include "Scripts/Menues/UI_Level.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

void LevelSelector::OnEnable() {
  slotLevel.clear();
  if (RectTransform* c = levelsContainer.get())
    for (UI_Level* card : c->gameObject()->GetComponentsInChildren<UI_Level>(true)) slotLevel.emplace_back(card);
  horizontal = scroll ? scroll->horizontalScrollbar() : nullptr;
}

void LevelSelector::LoadLevels(const std::vector<CharacterInfo::SceneLevel>& levels) {
  // Every card is cleared first, so when there are fewer stages than cards the spare ones do not
  // keep an old stage or click handler.
  for (Ref<UI_Level>& card : slotLevel)
    if (UI_Level* c = card.get()) {
      c->SetLevel(nullptr);
      c->OnClickStage = [](SceneLevelInfo*) {};
    }
  for (size_t i = 0; i < slotLevel.size() && i < levels.size(); ++i)
    if (UI_Level* c = slotLevel[i].get()) {
      c->SetLevel(&levels[i].levels);
      c->OnClickStage = OnSelectLevel;
    }
}

void LevelSelector::Scroll(int direction) {
  Scrollbar* bar = horizontal.get();
  RectTransform* container = levelsContainer.get();
  if (!bar || !container) return;
  float w = container->sizeDelta().x;
  float s = 0;
  if (!slotLevel.empty() && slotLevel.front())
    if (auto* rt = dynamic_cast<RectTransform*>(slotLevel.front()->transform())) s = rt->rect().width;
  scrollInitValue = bar->value();
  // Moves by two card widths as a share of the container's width, held within 0 to 1. With w =
  // 2000, s = 200 and the bar at 0.25, a step forward gives (500 + 400) / 2000 = 0.45.
  scrollTarget = w != 0 ? std::clamp((w * scrollInitValue + 2 * s * direction) / w, 0.0f, 1.0f) : scrollInitValue;
  Tweens::ScrollValue(bar, scrollTarget, scrollTransitionDuration).SetEase(Ease::OutCubic);
}
