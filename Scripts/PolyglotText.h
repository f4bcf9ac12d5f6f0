#pragma once
// A text label translated from the table whenever it is enabled. Unlike CustomLocalizationText it
// does not follow a language change while it stays enabled.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class PolyglotText : public engine::Behaviour {
  ENGINE_COMPONENT(PolyglotText)
 public:
  engine::Ref<engine::Text> textComponent;
  std::string key;
  bool translateOnEnable = true;

  /// Shows the key's text in the current language; a key without text leaves the label as it
  /// was and logs a warning.
  void Translate(const std::string& key);

 protected:
  void Start() override;
  void OnEnable() override;
};
