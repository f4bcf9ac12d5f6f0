#pragma once
// The panel that lists what to find: one slot per objective in the style of the game mode. It
// decides whether a clicked object is wanted, sends it flying into its slot, keeps and saves the
// score, speaks word and counting voices, and announces when everything was found.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioConfig.h"
#include "Scripts/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class LayoutElement;
class RectTransform;
class Text;
}  // namespace engine
class CollectedParticleController;
class CustomScrollController;
class DialoguesCreator;
class Item;
class Score;
class UI_ItemSlot;

class ObjectiveBar : public engine::Behaviour {
  ENGINE_COMPONENT(ObjectiveBar)
 public:
  engine::Ref<CustomScrollController> scrollController;
  engine::Ref<CollectedParticleController> collectedParticleController;
  engine::Ref<Score> scoreText;
  engine::Ref<UI_ItemSlot> slotTemplate;
  engine::Ref<UI_ItemSlot> wideslotTemplate;
  engine::Ref<engine::Text> countingText;
  engine::Ref<engine::RectTransform> leftBar;
  engine::Ref<engine::RectTransform> displayRect;
  engine::Ref<engine::RectTransform> wideDisplayRectRef;
  engine::Ref<engine::LayoutElement> lElement;
  Varnock::Skelby::AudioConfigPtr collectItemSfx;
  std::shared_ptr<DialoguesCreator> dialoguesCreator;
  std::vector<engine::Ref<engine::GameObject>> objectives;
  engine::Action OnComplete;
  engine::Action OnCollect;
  /// Raised at every find, as the object sets off for its slot, with the score it makes.
  engine::Event<Item*, int> OnFind;
  std::vector<engine::Ref<UI_ItemSlot>> currentSlots;
  GameModeName mode = GameModeName::None;
  std::string levelId;
  bool isVoiceActive = false;
  int score = 0;
  bool isComplete = false;

  void SetObjectives(const std::vector<engine::Ref<engine::GameObject>>& reference, GameModeName newMode,
                     const std::string& newLevelId);
  std::vector<engine::Ref<engine::GameObject>> GetObjectives() const { return objectives; }
  /// A click on a placed object (the level builder subscribes it to every OnClickItem).
  void CheckObjective(Item* item);
  /// Marks a saved find at level start: no flight, no sound, no save.
  void InstantCollect(Item* item);
  void ActiveVoice(bool value) { isVoiceActive = value; }
  /// Says the name of a slot's object again (a tap on the slot), once voices speak.
  void SayName(UI_ItemSlot* slot);
  /// The sound id of a name said again: a new one cuts the one before it short.
  static constexpr const char* kSlotNameId = "SlotName";

 private:
  void MakeSlots();
  void CollectInSlot(UI_ItemSlot* slot);
  void PlayVoice(Item* item, int scoreCount);
  /// The voice of an object's name: the word voice, else the plain one; null when there is none.
  Varnock::Skelby::AudioConfigPtr NameVoice(const std::string& itemId) const;
  int SumCollected() const;
};
