/*
 * Turns a ring of picture slots to the chosen character and then loads that character's stages.
 * OnEnable copies the character list from GameManager and picks the current one; Next and Previous
 * change currentCharacterIndex, and all of them go through MoveRoulette. The index and pictures
 * change at once, while the name and stages follow from OnStepComplete and SetLevels when the slot
 * tweens end. Awake has to measure the slots first, because each turn is laid out from the places
 * and scales it stored.
 */
#include "Scripts/Menues/CharacterSelector.h"

#include <regex>

#include "Scripts/AssetCharacterSelector.h"
#include "Scripts/CharacterSlot.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Menues/LevelSelector.h"
#include "Scripts/Menues/SlideAnimation.h"
#include "Scripts/SinScale.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// The result is never negative, even for a negative x, and an empty list (k = 0) gives 0 instead
// of a division by zero.
int Mod(int x, int k) { return k <= 0 ? 0 : ((x % k) + k) % k; }
}  // namespace

void CharacterSelector::Awake() {
  direction = 1;
  currentCharacterIndex = 0;
  size_t m = slots.size();
  slotScale.assign(m, {});
  slotPositions.assign(m, {});
  slotPlaces_.assign(m, {});
  // SetLevels puts the stage list back to this position whenever it shows a character.
  if (ScrollRect* s = scrollLevels.get())
    if (RectTransform* c = s->content.get()) originalScrollAnchoredPosition = c->anchoredPosition();
  for (size_t i = 0; i < m; ++i) {
    CharacterSlot* slot = slots[i].get();
    if (!slot) continue;
    Vector3 scale = slot->transform()->localScale();
    slotScale[i] = {scale.x, scale.y};
    // Read before the first turn, since MoveRoulette shifts the slots off their rest places.
    slotPlaces_[i] = SlotTransform(i)->localPosition();
  }
  RefreshSlotPositions();
}

// The index is not checked here, so callers must keep it below slots.size().
Transform* CharacterSelector::SlotTransform(size_t i) const {
  CharacterSlot* slot = slots[i].get();
  if (!slot) return nullptr;
  return slot->rectTransform ? static_cast<Transform*>(slot->rectTransform.get()) : slot->transform();
}

void CharacterSelector::RefreshSlotPositions() {
  for (size_t i = 0; i < slotPlaces_.size() && i < slotPositions.size(); ++i) {
    Transform* t = SlotTransform(i);
    if (!t) continue;
    Transform* parent = t->parent();
    Vector3 p = parent ? parent->TransformPoint(slotPlaces_[i]) : slotPlaces_[i];
    slotPositions[i] = {p.x, p.y};
  }
}

void CharacterSelector::OnEnable() {
  GameManager* gm = GameManager::Instance.get();
  characters = gm ? gm->CharacterLevels : std::vector<CharacterInfo*>{};
  // With None, or a character that is not in the list, the index stays where it was.
  if (gm && gm->currentCharacter != CharacterName::None) {
    for (size_t i = 0; i < characters.size(); ++i)
      if (characters[i] && characters[i]->CharacterName == gm->currentCharacter) {
        currentCharacterIndex = static_cast<int>(i);
        break;
      }
    MoveRoulette(0);
  }
  MoveRoulette(transitionRouletteDuration);
}

void CharacterSelector::Start() { MoveRoulette(0); }

void CharacterSelector::Next() {
  direction = invertDirection ? 1 : -1;
  int n = static_cast<int>(characters.size());
  // The direction is subtracted: at index 3 of 4, a direction of -1 gives Mod(3 + 4 + 1, 4) = 0,
  // while an inverted roulette gives Mod(3 + 4 - 1, 4) = 2.
  currentCharacterIndex = Mod(currentCharacterIndex + n - direction, n);
  MoveRoulette(transitionRouletteDuration);
}

void CharacterSelector::Previous() {
  direction = invertDirection ? -1 : 1;
  int n = static_cast<int>(characters.size());
  currentCharacterIndex = Mod(currentCharacterIndex + n - direction, n);
  MoveRoulette(transitionRouletteDuration);
}

std::string CharacterSelector::DisplayName(CharacterName name) {
  const std::string own = ToString(name);
  std::string text = engine::Localization::Instance().GetText("Name_" + own);
  return text.empty() ? SpacedName(own) : text;
}

CharacterInfo* CharacterSelector::GetCharacter(CharacterName cName) const {
  for (CharacterInfo* c : characters)
    if (c && c->CharacterName == cName) return c;
  return nullptr;
}

std::string CharacterSelector::SpacedName(const std::string& name) {
  // The \B keeps a capital at the start of a word as it is: "BigRedFox" becomes "Big Red Fox". The
  // pattern is built once and reused.
  static const std::regex kInnerCapital("(\\B[A-Z])");
  return std::regex_replace(name, kInnerCapital, " $1");
}

void CharacterSelector::MoveRoulette(float duration) {
  if (SlideAnimation* p = persiana.get()) p->Show();
  if (SinScale* s = sinScale.get()) s->Stop();
  if (SlideAnimation* b = botSelector.get()) b->Hide();

  int m = static_cast<int>(slots.size());
  int n = static_cast<int>(characters.size());
  auto imageOf = [&](int index) -> SpritePtr {
    CharacterInfo* c = n > 0 ? characters[Mod(index, n)] : nullptr;
    return c ? c->image : nullptr;
  };
  auto slotAt = [&](int i) -> CharacterSlot* { return i < m ? slots[i].get() : nullptr; };
  for (int i = 0; i < m; ++i) {
    CharacterSlot* slot = slots[i].get();
    if (!slot || !slot->image) continue;
    Image* image = slot->image.get();
    // A slot without a picture skips the turning rules and is filled by the plain rule at the end
    // of the loop.
    if (image->sprite()) {
      if (direction == -1) {
        if (CharacterSlot* s0 = slotAt(0)) s0->transform()->SetAsLastSibling();
        if (CharacterSlot* s2 = slotAt(2)) s2->transform()->SetAsFirstSibling();
        if (i == m - 1) {
          image->SetSprite(imageOf(currentCharacterIndex + 3));
          continue;
        }
      } else {
        if (CharacterSlot* s0 = slotAt(0)) s0->transform()->SetAsFirstSibling();
        if (CharacterSlot* s2 = slotAt(2)) s2->transform()->SetAsLastSibling();
      }
    }
    // Slot 1 holds the current character, slot 0 the one before and slot 2 the one after. At index
    // 0 of 5 characters, slot 0 asks for -1, which wraps to 4.
    image->SetSprite(imageOf(currentCharacterIndex + i - 1));
  }

  // Moves of an unfinished turn are stopped first, so that old and new tweens do not pull the same
  // slot to different places. MenuAutoplay also checks the "Transition" id to see whether the
  // roulette is turning, so the two must keep the same text.
  Tweens::Kill("Transition");
  Tweens::Kill("Scale");
  Ref<CharacterSelector> self(this);
  RefreshSlotPositions();
  for (int i = 0; i < m && static_cast<size_t>(i) < slotPlaces_.size(); ++i) {
    Transform* t = SlotTransform(static_cast<size_t>(i));
    if (!t) continue;
    // Each slot jumps to its neighbour's place and slides back to its own. With 4 slots and a
    // direction of -1, slot 0 starts at place 1 and slot 3 at place Mod(3 + 4 + 1, 4) = 0.
    int p = Mod(i + m - direction, m);
    t->SetLocalPosition(slotPlaces_[static_cast<size_t>(p)]);
    t->SetLocalScale({slotScale[p].x, slotScale[p].y, 0});
    Tweens::LocalMove(t, slotPlaces_[static_cast<size_t>(i)], duration)
        .SetEase(easeTransition)
        .SetId("Transition")
        .OnComplete([self] {
          // The callback hangs on every slot's move, so OnStepComplete runs once per moved slot
          // and has to bear being repeated within one turn.
          if (CharacterSelector* s = self.get()) s->OnStepComplete();
        });
    Tweens::Scale(t, Vector3{slotScale[i].x, slotScale[i].y, 0}, duration).SetEase(easeTransition).SetId("Scale");
  }
}

void CharacterSelector::OnStepComplete() {
  // The order of these two calls matters: slot 2 is moved last and so ends up first among the
  // siblings, ahead of slot 0.
  if (slots.size() > 0 && slots[0]) slots[0]->transform()->SetAsFirstSibling();
  if (slots.size() > 2 && slots[2]) slots[2]->transform()->SetAsFirstSibling();
  int n = static_cast<int>(characters.size());
  // With no characters SetLevels is not called, as it indexes the list unchecked; the cover shown
  // by MoveRoulette then stays.
  if (n > 0) SetLevels(Mod(currentCharacterIndex + n, n));
}

void CharacterSelector::SetLevels(int index) {
  if (SlideAnimation* p = persiana.get()) p->Hide();
  if (SinScale* s = sinScale.get()) s->Play();
  if (SlideAnimation* b = botSelector.get()) b->Show();

  CharacterInfo* character = characters[static_cast<size_t>(index)];
  if (!character) return;
  if (ScrollRect* s = scrollLevels.get())
    if (RectTransform* c = s->content.get()) c->SetAnchoredPosition(originalScrollAnchoredPosition);
  if (Transform* parent = transform()->parent())
    for (AssetCharacterSelector* a : parent->gameObject()->GetComponentsInChildren<AssetCharacterSelector>(true))
      a->LoadAsset(character->CharacterName);
  if (LevelSelector* ls = levelSelector.get()) {
    Ref<CharacterSelector> self(this);
    // The handler is assigned anew for each character, so a chosen level is passed on together
    // with the character whose stages are loaded.
    ls->OnSelectLevel = [self, character](SceneLevelInfo* level) {
      if (CharacterSelector* s = self.get()) s->OnSelectLevel.Invoke(character, level);
    };
  }
  if (Text* t = botNameText.get()) t->SetText(DisplayName(character->CharacterName));
  if (LevelSelector* ls = levelSelector.get()) ls->LoadLevels(character->levelGroup);
}
