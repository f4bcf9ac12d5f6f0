/*
 * Writes the text found under a key into a label, once at start and again whenever the language
 * manager reports a change.
 */
#include "Scripts/CustomLocalizationText.h"

#include "Scripts/Managers/LanguageManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

void CustomLocalizationText::Start() {
  UpdateText();
  if (LanguageManager* manager = LanguageManager::Instance.get())
    languageSubscription_ = manager->onChangeLanguage.Subscribe([this] { UpdateText(); });
}

// The callback holds a bare this, so the subscription must not outlive the component.
void CustomLocalizationText::OnDestroy() { languageSubscription_.reset(); }

void CustomLocalizationText::UpdateText() {
  LanguageManager* manager = LanguageManager::Instance.get();
  if (!manager) {
    engine::Log::Warning("CustomLocalizationText on " + gameObject()->name + ": no LanguageManager to read [" + key +
                         "] from");
    return;
  }
  std::string value = manager->GetText(key);
  // With the flag set, "Old Red Boat" becomes three lines.
  if (jumpLineText)
    for (char& c : value)
      if (c == ' ') c = '\n';
  if (engine::Text* label = text.get()) label->SetText(value);
}
