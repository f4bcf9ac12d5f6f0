/*
 * Converts between language numbers and their names through kLanguageNames; what LanguageName
 * prints for a valid language parses back to it, while the number printed for an invalid one does
 * not.
 */
#include "engine/localization/Language.h"

#include "engine/localization/TextUtil.h"

namespace engine {

std::string LanguageName(Language language) {
  if (!IsValidLanguage(language)) return std::to_string(static_cast<int32_t>(language));
  return std::string(kLanguageNames[static_cast<size_t>(language)]);
}

std::optional<Language> ParseLanguage(std::string_view name) {
  std::string_view trimmed = text::Trim(name);
  for (int i = 0; i < kLanguageCount; ++i)
    if (text::EqualsIgnoreCase(trimmed, kLanguageNames[static_cast<size_t>(i)])) return static_cast<Language>(i);
  return std::nullopt;
}

}  // namespace engine
