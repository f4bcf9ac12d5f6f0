/*
 * Builds the slots of a level and carries each find from click to landing. SetObjectives stores
 * the level's data and, while playing, has MakeSlots fill currentSlots so that entry i belongs to
 * objective i. A click enters at CheckObjective, which matches the item to a slot by id, starts
 * the flight, then scores, voices and saves the find at once. CollectInSlot runs when the item
 * lands and decides there whether the level is complete. InstantCollect makes the same match
 * without a flight, for finds already saved. The score can therefore run ahead of the landings.
 */
#include "Scripts/Gameplay/ObjectiveBar.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/CollectedParticleController.h"
#include "Scripts/CustomScrollController.h"
#include "Scripts/DialoguesCreator.h"
#include "Scripts/Extensions.h"
#include "Scripts/GameModes.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/Score.h"
#include "Scripts/Gameplay/UI_ItemSlot.h"
#include "Scripts/Managers/GameData.h"
#include "Scripts/Managers/SaveManager.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;
using Varnock::Skelby::AudioManager;

namespace {
// Null for a null component or one that does not stand on an interface element, so callers test
// the result.
RectTransform* RectOf(const Component* c) { return c ? dynamic_cast<RectTransform*>(c->transform()) : nullptr; }
// The current time as text, put into sound ids so that plays at different times get different ids.
std::string TimeText() { return Format("{0}", Time::time()); }

// A bar given no mode (or a value no row has) shows pictures, a slot per object, and says nothing.
constexpr GameModeRow kNoMode{GameModeName::None,
                              "None",
                              "",
                              "",
                              SlotLook::Picture,
                              BarLayout::SlotPerObject,
                              FindVoice::None,
                              DialogueKeys::NumberedGroups,
                              Lighting::Lit,
                              ModePicture::Star};
// Falls back to kNoMode, so callers can read the row without a null test.
const GameModeRow& RowOf(GameModeName mode) {
  const GameModeRow* row = FindMode(mode);
  return row ? *row : kNoMode;
}
}  // namespace

// The fields are stored first because MakeSlots reads them. Outside play only the data is kept and
// no slot objects are created.
void ObjectiveBar::SetObjectives(const std::vector<Ref<GameObject>>& reference, GameModeName newMode,
                                 const std::string& newLevelId) {
  levelId = newLevelId;
  mode = newMode;
  objectives = reference;
  if (Application::isPlaying()) MakeSlots();
}

void ObjectiveBar::MakeSlots() {
  if (countingText) countingText->gameObject()->SetActive(false);
  Transform* bar = transform();
  // Backwards, because each child is gone at once and the indexes of those still to be destroyed
  // must not shift.
  for (int i = bar->childCount() - 1; i >= 0; --i) DestroyImmediate(bar->GetChild(i)->gameObject());
  currentSlots.assign(objectives.size(), Ref<UI_ItemSlot>());

  auto* layout = GetComponent<VerticalLayoutGroup>();
  UI_ItemSlot* slotTpl = slotTemplate.get();
  const SlotLook look = RowOf(mode).slot;
  const bool counting = RowOf(mode).bar == BarLayout::OneCountingSlot;
  // Words need the width of a word: the wide slots, in a wider bar.
  if (look == SlotLook::Word) {
    slotTpl = wideslotTemplate.get();
    Extensions::CopyRectTransformSettings(displayRect.get(), wideDisplayRectRef.get());
    if (lElement) lElement->SetEnabled(false);
    if (layout) {
      layout->padding.top = 15;
      layout->padding.left = 15;
      layout->padding.right = 15;
      layout->childControlWidth = true;
      layout->spacing = 7.5f;
    }
    if (leftBar) {
      // Inwards, away from the edge of the screen the bar stands at.
      float inwards = leftBar->anchorMin().x + leftBar->anchorMax().x > 1 ? -25.0f : 25.0f;
      // Anchors at 0 and 0 sum to 0, so a bar on the left moves 25 to the right; anchors at 1 and
      // 1 sum to 2, so it moves 25 to the left.
      leftBar->SetAnchoredPosition(leftBar->anchoredPosition() + Vector2(inwards, 0));
    }
  }
  // Without a template the entries of currentSlots stay null. The loops over the slots skip null
  // entries, so clicks then find no match.
  if (!slotTpl) {
    Log::Error("ObjectiveBar: no slot template for " + ToString(mode));
    return;
  }

  for (size_t i = 0; i < objectives.size(); ++i) {
    UI_ItemSlot* slot = Instantiate(slotTpl, bar);
    slot->gameObject()->SetActive(true);
    slot->SetItem(objectives[i].get());
    slot->SetLook(look);
    currentSlots[i] = slot;
    // The listener can outlive the bar or the slot, so it holds checked references instead of bare
    // pointers.
    Ref<ObjectiveBar> self(this);
    Ref<UI_ItemSlot> tapped(slot);
    slot->OnTap.AddListener([self, tapped] {
      if (self) self->SayName(tapped.get());
    });
    if (!counting) continue;
    if (leftBar)
      if (auto* sr = leftBar->gameObject()->GetComponent<ScrollRect>()) sr->SetEnabled(false);
    // The counting layout still makes a slot for each objective, because finds are matched by
    // slot; only the first one is shown.
    if (i > 0) {
      slot->gameObject()->SetActive(false);
      continue;
    }
    slot->SetCount(static_cast<int>(objectives.size()));
    if (countingText) countingText->gameObject()->SetActive(true);
    if (displayRect)
      if (auto* sr = displayRect->gameObject()->GetComponent<ScrollRect>()) sr->SetEnabled(false);
    RectTransform* slotRect = RectOf(slot);
    // The display is cut down to one slot with the top padding counted twice: a slot 120 high with
    // a padding of 10 gives 140.
    float height = (slotRect ? slotRect->rect().height : 0.0f) + 2.0f * (layout ? layout->padding.top : 0);
    Log::Info(Format("456564355 -> height: {0}", height));
    if (RectTransform* score = RectOf(scoreText.get())) score->SetAnchoredPosition({score->anchoredPosition().x, -260});
    if (displayRect) {
      displayRect->SetAnchoredPosition({displayRect->anchoredPosition().x, -60});
      displayRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    }
    if (Transform* parent = bar->parent())
      if (Text* label = parent->gameObject()->GetComponentInChildren<Text>(true))
        if (RectTransform* r = RectOf(label)) r->SetAnchoredPosition(r->anchoredPosition() - Vector2(0, 100));
    if (displayRect) Log::Info(Format("456564355 -> display Size: {0}", displayRect->rect().size()));
  }
  if (scoreText) scoreText->Initialize(static_cast<int>(objectives.size()), 0);
}

// Hidden slots count too, so the sum also holds for the counting layout.
int ObjectiveBar::SumCollected() const {
  int sum = 0;
  for (const auto& s : currentSlots)
    if (s) sum += s->collectedCount();
  return sum;
}

// Takes the first incomplete slot with the item's id, so objectives that share an id fill one slot
// after another. An item that matches no open slot changes nothing.
void ObjectiveBar::CheckObjective(Item* item) {
  if (!item) return;
  for (size_t i = 0; i < currentSlots.size(); ++i) {
    UI_ItemSlot* slot = currentSlots[i].get();
    if (!slot || slot->isComplete() || !slot->itemReference() || slot->itemReference()->id != item->id) continue;
    if (scrollController) scrollController->ShowOnDisplay(RectOf(slot));
    if (collectedParticleController) collectedParticleController->Follow(item->transform());
    // Dropped before the flight, so that another click on the moving item does not come back here
    // and count twice.
    item->OnClickItem.RemoveListeners(this);
    const bool counting = RowOf(mode).bar == BarLayout::OneCountingSlot;
    // In the counting layout the item flies to the visible first slot, since its own may be
    // hidden: a match in slot 4 flies to slot 0, yet slot 4 is the one passed to CollectInSlot.
    UI_ItemSlot* receiving = counting && currentSlots[0] ? currentSlots[0].get() : slot;
    receiving->Select();
    Ref<ObjectiveBar> self(this);
    Ref<UI_ItemSlot> matched(slot);
    // Added before MoveTo, so the listener is in place whenever the flight ends.
    item->OnMoveEnd.AddListener([self, matched] {
      if (self && matched) self->CollectInSlot(matched.get());
    });
    item->MoveTo(receiving->transform());
    // Counted after Select and before the landing; the label, the voice and OnFind all use this
    // value.
    score = SumCollected();
    if (scoreText) scoreText->SetCurrent(score);
    PlayVoice(item, score);
    if (collectItemSfx) collectItemSfx->Play(TimeText() + item->id);
    // Saved at the click and not at the landing, so leaving during the flight does not lose the
    // find.
    if (SaveManager* save = SaveManager::Instance.get()) {
      if (!save->gameData()) save->LoadData();  // the level start normally made the record
      if (GameData* data = save->gameData())
        data->AddItemCollected(levelId, static_cast<int>(objectives.size()), item->transform()->GetSiblingIndex());
      save->SaveData();
    }
    OnFind.Invoke(item, score);
    return;
  }
}

void ObjectiveBar::CollectInSlot(UI_ItemSlot* slot) {
  slot->CompleteCheck();
  Ref<ObjectiveBar> self(this);
  OnCollect.Invoke();
  // A listener of OnCollect may destroy the bar; nothing of it may be touched after that.
  if (!self) return;
  ScrollRect* scroll = GetComponentInParent<ScrollRect>();
  // A full slot shrinks away only inside an enabled scroll list. MakeSlots switches off the scroll
  // rects of the left bar and the display for the counting layout, where the single slot has to
  // stay.
  if (slot->isComplete() && scroll && scroll->enabled()) {
    if (RectTransform* rect = RectOf(slot)) {
      Ref<RectTransform> r(rect);
      Vector2 former = rect->sizeDelta();
      // A silhouette shows its own colours before its slot shrinks away.
      const float reveal = slot->look() == SlotLook::Shadow ? UI_ItemSlot::kRevealSeconds : 0.0f;
      Tweens::Property<&RectTransform::sizeDelta, &RectTransform::SetSizeDelta>(rect, Vector2(0, 0), 0.5f)
          .SetEase(Ease::InBack)
          .SetDelay(reveal)
          .OnUpdate([r] {
            // The layout is rebuilt at each step, so the slots around it close the gap as it
            // shrinks.
            if (r && r->parent())
              LayoutRebuilder::ForceRebuildLayoutImmediate(dynamic_cast<RectTransform*>(r->parent()));
          })
          .OnComplete([r, former] {
            if (!r) return;
            // Moved behind the other slots first, then given its former size back, so it reappears
            // at the end of the list.
            r->SetAsLastSibling();
            r->SetSizeDelta(former);
          });
    }
  }
  // The score was set at the click, so with several items in the air the first landing after the
  // last find completes the level. The flag keeps the later landings from announcing it again.
  if (!isComplete && score == static_cast<int>(objectives.size())) {
    isComplete = true;
    if (AudioManager* audio = AudioManager::Instance()) audio->StopMusic();
    OnComplete.Invoke();
  }
}

void ObjectiveBar::InstantCollect(Item* item) {
  if (!item) return;
  UI_ItemSlot* slot = nullptr;
  for (auto& s : currentSlots)
    if (s && !s->isComplete() && s->itemReference() && s->itemReference()->id == item->id) {
      slot = s.get();
      break;
    }
  if (!slot) return;
  Log::Info("Encontrado: " + item->id);
  slot->Select();
  slot->CompleteCheck();
  item->gameObject()->SetActive(false);
  score = SumCollected();
  for (auto& s : currentSlots)
    if (s && s->collectedCount() > 0)
      Log::Info(Format("416463 -> slot [{0}] count [{1}]", s->itemReference() ? s->itemReference()->id : "",
                       s->collectedCount()));
  Log::Info(Format("416463 -> score [{0}] -----------", score));
  if (scoreText) scoreText->SetCurrent(score);
  // Full slots go to the end, where CollectInSlot also leaves them, so the open ones stay in
  // front.
  if (slot->isComplete()) slot->transform()->SetAsLastSibling();
}

Varnock::Skelby::AudioConfigPtr ObjectiveBar::NameVoice(const std::string& itemId) const {
  if (!dialoguesCreator) return nullptr;
  // The result can be null after both lookups, so callers test it before playing.
  auto voice = dialoguesCreator->GetVoice(dialoguesCreator->GetWordSoundId(levelId, itemId, true));
  if (!voice) voice = dialoguesCreator->GetVoice(dialoguesCreator->GetWordSoundId(levelId, itemId, false));
  return voice;
}

void ObjectiveBar::SayName(UI_ItemSlot* slot) {
  if (!isVoiceActive || !slot || !slot->itemReference()) return;
  if (auto voice = NameVoice(slot->itemReference()->id)) {
    voice->Stop(kSlotNameId);
    voice->Play(kSlotNameId);
  }
}

void ObjectiveBar::PlayVoice(Item* item, int scoreCount) {
  if (!isVoiceActive || !dialoguesCreator) return;
  const FindVoice says = RowOf(mode).voice;
  if (says == FindVoice::Word) {
    // The id carries the time, so unlike the counting voice a new word does not stop the one
    // before it.
    if (auto voice = NameVoice(item->id)) voice->Play(TimeText() + "_Word");
  } else if (says == FindVoice::Count) {
    // The score is looked up as text, so the third find asks for "3". The fixed id lets a new
    // number cut off the last one.
    auto voice = dialoguesCreator->GetVoice(dialoguesCreator->GetCountingVoiceId(levelId, std::to_string(scoreCount)));
    if (voice) {
      voice->Stop("Counting");
      voice->Play("Counting");
    }
  }
}
