#pragma once
// The dialogue pager: shows one page of a dialogue at a time in the bubble of its kind (opening
// or closing), with the page's recorded voice, a page counter and a little bounce when the page
// changes. Paging past the last page raises OnShowAll, which closes the popup.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Scripts/Audio/AudioConfig.h"
#include "Scripts/DialoguesCreator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

class TextPanel : public engine::Behaviour {
  ENGINE_COMPONENT(TextPanel)
 public:
  /// Raised when the player pages past the last page.
  engine::Action OnShowAll;
  engine::Ref<engine::GameObject> initialDialogueContainer;
  engine::Ref<engine::Text> initialDialogueText;
  engine::Ref<engine::GameObject> finalDialogueContainer;
  engine::Ref<engine::Text> finalDialogueText;
  /// The page counter; its parent object holds it.
  engine::Ref<engine::Text> pageCount;
  /// A dialogue was given.
  bool initialized = false;
  Varnock::Skelby::AudioConfigPtr changeDialogueSfx;
  /// The keys of the dialogue shown, one per page.
  std::vector<std::string> parts;
  /// The label of the bubble in use.
  engine::Ref<engine::Text> activeDialog;
  int32_t pageIndex = 0;
  DialoguesCreatorPtr dialoguesCreator;
  /// Taps may turn pages: false until 0.5 s after the pager was first enabled, so the tap that
  /// opened the popup (or an impatient second one) does not skip the first page.
  bool canContinue = false;

  /// Takes a dialogue for paging and shows its first page.
  void ShowDialog(const std::vector<std::string>& dialog, DialogType type, DialoguesCreatorPtr creator);
  /// Back to page 0 (its text and voice again).
  void ResetIndex();
  void Next();
  void Previous();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool HoldsDialogue() const { return !parts.empty(); }
  void UpdatePageCount();
  void SetPageText(const std::string& key);
  void SetCurrentPageText();
  void Bounce(engine::GameObject* bubble, std::function<void()> atSmallest);
  engine::Routine AllowContinueLater();
};
