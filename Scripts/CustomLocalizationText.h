#pragma once
// A text label that shows a table text and follows every language change.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Text;
}

class CustomLocalizationText : public engine::Behaviour {
  ENGINE_COMPONENT(CustomLocalizationText)
 public:
  std::string key;
  engine::Ref<engine::Text> text;
  /// Put every word on its own line.
  bool jumpLineText = false;

  /// Shows the key's text in the current language.
  void UpdateText();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::NotCopied<engine::Subscription> languageSubscription_;
};
