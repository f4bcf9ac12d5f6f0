/*
 * Keeps one slot's picture, word, count and marks in step. SetItem fills the slot, shows the
 * picture and hides the word, so SetLook has to follow it to take effect. Select then counts an
 * object and shows the highlight, and CompleteCheck either takes the highlight away again or
 * completes the slot. Complete drives both marks and, for true, the colour reveal.
 */
#include "Scripts/Gameplay/UI_ItemSlot.h"

#include "Scripts/Extensions.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/UI_ItemSlotTextContainer.h"
#include "engine/core/Format.h"
#include "engine/core/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"

using namespace engine;

Item* UI_ItemSlot::itemReference() const { return itemReference_.get(); }

void UI_ItemSlot::Awake() {
  if (image) image->preserveAspect = true;
}

void UI_ItemSlot::SetItem(GameObject* go) {
  if (!go) return;
  if (Item* item = go->GetComponent<Item>()) SetItem(item);
}

void UI_ItemSlot::SetItem(Item* item) {
  // A null item leaves the slot as it was.
  if (!item) return;
  if (image) {
    image->SetSprite(item->sprite);
    image->gameObject()->SetActive(true);
  }
  if (itemDescription) {
    std::string word = Extensions::FormatItemName(item->id);
    LanguageManager* lm = LanguageManager::Instance.get();
    // Without a LanguageManager the formatted id itself is shown.
    itemDescription->SetText(lm ? lm->GetWordText(word) : word);
    itemDescription->gameObject()->SetActive(false);
  }
  itemReference_ = item;
  Complete(false);
}

void UI_ItemSlot::SetLook(SlotLook look) {
  look_ = look;
  switch (look) {
    // Changes nothing, so it does not undo a black tint or a hidden image left by another look.
    case SlotLook::Picture: break;
    case SlotLook::Shadow:
      // The black tint leaves only the shape visible; Complete later fades the tint to white,
      // which brings out the sprite's own colours.
      if (image) image->SetColor(Color(0, 0, 0, 1));
      if (Outline* outline = GetComponentInChildren<Outline>(true)) outline->SetEnabled(false);
      break;
    case SlotLook::Word:
      if (image) image->gameObject()->SetActive(false);
      if (itemDescription) itemDescription->gameObject()->SetActive(true);
      break;
  }
}

void UI_ItemSlot::Select() {
  // The cap keeps isComplete true, since that tests for equality: with a maximum of 3, a fourth
  // Select leaves the count at 3.
  if (collectedCount_ < maxAmount_) ++collectedCount_;
  if (CompletedImage) CompletedImage->gameObject()->SetActive(true);
}

void UI_ItemSlot::Unselect() {
  if (CompletedImage) CompletedImage->gameObject()->SetActive(false);
}

// With a maximum of 3, the second object only clears the highlight and the third completes the
// slot. OnCollect fires in both cases.
void UI_ItemSlot::CompleteCheck() {
  if (collectedCount_ < maxAmount_) Unselect();
  else Complete(true);
  OnCollect.Invoke(maxAmount_);
}

void UI_ItemSlot::Complete(bool value) {
  if (CompletedImage) CompletedImage->gameObject()->SetActive(value);
  if (checkSfx) checkSfx->Play(Format("Check{0}", Time::deltaTime()));
  if (CompletedCheckImage) CompletedCheckImage->gameObject()->SetActive(value);
  if (value && image) {
    Tweens::Property<&Graphic::color, &Graphic::SetColor>(image.get(), Color::white(), kRevealSeconds);
    // A silhouette swells a little as its colours come, so the child sees the shape become the thing.
    if (look_ == SlotLook::Shadow) {
      Transform* pic = image->transform();
      Vector3 rest = pic->localScale();
      // The two steps take 0.4 and 0.6 of kRevealSeconds, so the swell ends together with the
      // colour fade.
      Tweens::Sequence()
          .Append(Tweens::Scale(pic, rest * 1.18f, kRevealSeconds * 0.4f).SetEase(Ease::OutQuad))
          .Append(Tweens::Scale(pic, rest, kRevealSeconds * 0.6f).SetEase(Ease::InOutQuad))
          .SetTarget(pic);
    }
  }
}
