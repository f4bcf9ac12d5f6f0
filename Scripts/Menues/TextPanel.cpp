/*
 * Pages through a list of text keys, showing each key's translation in a speech bubble and playing
 * its voice. ShowDialog picks the bubble and label and starts at page 0. Next and Previous move
 * pageIndex and the counter at once, while text and voice follow from a callback when the bubble
 * is at its smallest. Turning past the end raises OnShowAll, and disabling the panel stops the
 * voice.
 */
#include "Scripts/Menues/TextPanel.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Managers/LanguageManager.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace {
const std::string kVoiceId = "Dialogue";
const std::string kPageSoundId = "DialogueButton";
constexpr float kContinueGuardSeconds = 0.5f;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

void StopVoice() {
  if (Varnock::Skelby::AudioManager* manager = Varnock::Skelby::AudioManager::Instance()) manager->Stop(kVoiceId);
}
}  // namespace

void TextPanel::Awake() {
  // The pager may be handed its dialogue while its object is still inactive; then the bubble
  // chosen for that dialogue must stay.
  if (initialized) return;
  SetShown(initialDialogueContainer, false);
  SetShown(finalDialogueContainer, false);
}

// The label must be chosen before any page is set, because SetPageText writes to activeDialog.
void TextPanel::ShowDialog(const std::vector<std::string>& dialog, DialogType type, DialoguesCreatorPtr creator) {
  dialoguesCreator = std::move(creator);
  initialized = true;
  SetShown(initialDialogueContainer, false);
  SetShown(finalDialogueContainer, false);
  if (type == DialogType::Final) {
    SetShown(finalDialogueContainer, true);
    activeDialog = finalDialogueText;
  } else if (type == DialogType::Initial) {
    SetShown(initialDialogueContainer, true);
    activeDialog = initialDialogueText;
  }
  parts = dialog;
  if (!parts.empty()) SetPageText(parts[0]);
  ResetIndex();
  // Nothing shows the counter again: a later dialogue of the same scene has no counter either.
  if (parts.size() == 1)
    if (engine::Text* counter = pageCount.get())
      if (engine::Transform* holder = counter->transform()->parent()) holder->gameObject()->SetActive(false);
}

void TextPanel::ResetIndex() {
  if (!HoldsDialogue()) return;
  pageIndex = 0;
  UpdatePageCount();
  SetPageText(parts[0]);
}

void TextPanel::UpdatePageCount() {
  // Past the last page the counter keeps its last text instead of showing a number such as 4/3.
  if (!HoldsDialogue() || pageIndex >= static_cast<int32_t>(parts.size())) return;
  if (engine::Text* counter = pageCount.get()) counter->SetText(engine::Format("{0}/{1}", pageIndex + 1, parts.size()));
}

// Does nothing outside play mode. The previous voice is stopped even if the new page has none, so
// it cannot run on under the wrong text.
void TextPanel::SetPageText(const std::string& key) {
  if (!engine::Application::isPlaying()) return;
  LanguageManager* language = LanguageManager::Instance.get();
  engine::Log::Info(engine::Format("LanguageManager is Null? {0}", language == nullptr));
  if (language) {
    if (engine::Text* label = activeDialog.get()) label->SetText(language->GetText(key));
  } else {
    engine::Log::Warning("TextPanel: no LanguageManager, the page [" + key + "] keeps the previous text");
  }
  StopVoice();
  if (!dialoguesCreator) return;
  if (Varnock::Skelby::AudioConfigPtr voice = dialoguesCreator->GetVoice(key)) voice->Play(kVoiceId);
}

// Reads pageIndex when the callback runs, not when the bounce was started. If Next has meanwhile
// moved the index past the end, nothing is set.
void TextPanel::SetCurrentPageText() {
  if (pageIndex >= 0 && pageIndex < static_cast<int32_t>(parts.size()))
    SetPageText(parts[static_cast<size_t>(pageIndex)]);
}

void TextPanel::OnEnable() {
  // Nothing here sets canContinue back to false, so once the wait has ended, later openings accept
  // taps at once.
  if (!canContinue) StartRoutine(AllowContinueLater());
  if (engine::GameObject* bubble = initialDialogueContainer.get(); bubble && bubble->activeSelf())
    Bounce(bubble, nullptr);
  else if (engine::GameObject* final = finalDialogueContainer.get(); final && final->activeSelf())
    Bounce(final, nullptr);
}

engine::Routine TextPanel::AllowContinueLater() {
  co_await engine::WaitForSeconds{kContinueGuardSeconds};
  canContinue = true;
}

void TextPanel::OnDisable() { StopVoice(); }

void TextPanel::Next() {
  if (!canContinue) return;
  if (pageIndex + 1 < static_cast<int32_t>(parts.size())) {
    ++pageIndex;
    // The tween may finish after the panel is gone, so the callback checks the Ref before using
    // it.
    engine::Ref<TextPanel> self = this;
    Bounce(initialDialogueContainer.get(), [self] {
      if (TextPanel* p = self.get()) p->SetCurrentPageText();
    });
  } else {
    // Parks the index one past the last page: with 3 pages it becomes 3, and Previous then returns
    // to index 2. Another Next raises OnShowAll again, and an empty dialogue raises it on the
    // first call.
    pageIndex = static_cast<int32_t>(parts.size());
    OnShowAll.Invoke();
  }
  UpdatePageCount();
}

void TextPanel::Previous() {
  if (!HoldsDialogue() || pageIndex <= 0) return;
  --pageIndex;
  UpdatePageCount();
  engine::Ref<TextPanel> self = this;
  Bounce(initialDialogueContainer.get(), [self] {
    if (TextPanel* p = self.get()) p->SetCurrentPageText();
  });
}

// Plays the page sound, shrinks the bubble to 0.9 in 0.1 s, runs atSmallest there, then grows it
// back to 1.0 in 0.25 s.
void TextPanel::Bounce(engine::GameObject* bubble, std::function<void()> atSmallest) {
  if (changeDialogueSfx) changeDialogueSfx->Play(kPageSoundId);
  // Without a bubble there is no animation to wait for, so the callback runs at once and the page
  // still changes.
  if (!bubble) {
    if (atSmallest) atSmallest();
    return;
  }
  engine::Transform* t = bubble->transform();
  // A tap during a bounce finishes the running one first, so no page text it was to set is lost.
  engine::Tweens::Kill(t, true);
  engine::Tween shrink = engine::Tweens::Scale(t, 0.9f, 0.1f);
  if (atSmallest) shrink.OnComplete(std::move(atSmallest));
  // The sequence is given the transform as its target so that the Kill above can find it on the
  // next tap.
  engine::Tweens::Sequence()
      .Append(shrink)
      .Append(engine::Tweens::Scale(t, 1.0f, 0.25f))
      .SetEase(engine::Ease::OutBounce)
      .SetTarget(t);
}
