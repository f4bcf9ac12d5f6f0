#pragma once
// One slot of the objective bar: the wanted object's picture or word, its count and its tick.
#include "Scripts/Audio/AudioConfig.h"
#include "Scripts/GameModes.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Image;
}
class Item;
class UI_ItemSlotTextContainer;

class UI_ItemSlot : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_COMPONENT(UI_ItemSlot)
 public:
  /// Seconds a completed slot's picture takes to turn to its own colours (a silhouette's reveal).
  static constexpr float kRevealSeconds = 1.0f;

  engine::Event<int> OnCollect;
  /// Raised when the player taps the slot (a drag of the list is no tap).
  engine::Event<> OnTap;
  engine::Ref<engine::Image> image;
  Varnock::Skelby::AudioConfigPtr checkSfx;
  engine::Ref<engine::Image> CompletedImage;
  engine::Ref<engine::Image> CompletedCheckImage;
  engine::Ref<UI_ItemSlotTextContainer> itemDescription;

  Item* itemReference() const;
  int maxAmount() const { return maxAmount_; }
  int collectedCount() const { return collectedCount_; }
  bool isComplete() const { return collectedCount_ == maxAmount_; }

  void SetItem(Item* item);
  /// Takes the object's Item when it has one, otherwise does nothing.
  void SetItem(engine::GameObject* go);
  /// Shows the object as its mode's slots do: in colour, black, or as its word.
  void SetLook(SlotLook look);
  void SetCount(int amount) { maxAmount_ = amount; }
  /// One more object on its way here: the count rises (up to the maximum) and the highlight shows.
  void Select();
  void Unselect();
  /// After a flight: back to waiting while the count is below the maximum, else complete.
  void CompleteCheck();
  void Complete(bool value);
  /// The look SetLook gave the slot.
  SlotLook look() const { return look_; }

  void OnPointerClick(engine::PointerEventData&) override { OnTap.Invoke(); }

 protected:
  void Awake() override;

 private:
  engine::Ref<Item> itemReference_;
  int maxAmount_ = 1;
  int collectedCount_ = 0;
  SlotLook look_ = SlotLook::Picture;
};
