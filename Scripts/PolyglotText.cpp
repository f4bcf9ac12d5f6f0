/*
 * Looks up a key's text and puts it on the label, both on start and on enable.
 */
#include "Scripts/PolyglotText.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"

void PolyglotText::Start() {
  if (translateOnEnable) Translate(key);
}

void PolyglotText::OnEnable() {
  if (translateOnEnable) Translate(key);
}

// The parameter hides the field of the same name, so translating another key leaves the stored one
// unchanged.
void PolyglotText::Translate(const std::string& key) {
  std::string value = engine::Localization::Instance().GetText(key);
  engine::Log::Info(value);
  if (value.empty()) {
    engine::Log::Warning("5jklj2 -> Localization key [" + key + "] not found");
    return;
  }
  if (engine::Text* label = textComponent.get()) label->SetText(value);
}
