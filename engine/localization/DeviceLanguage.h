#pragma once
// From the device's locale tags ("en-US", "zh-Hant-TW", "pt_BR", "nb-NO", "iw") to a table
// language. Tags are read without regard to case, with "-" or "_" between subtags, and a POSIX
// ".charset" or "@modifier" tail is ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localization/Language.h"

namespace engine {

/// The table language that a device set to this locale speaks, or nothing when the table has no
/// language for it; each row's device locales say which (Language.h). Chinese needs a script
/// ("Hans", "Hant") or a region that implies one (CN, SG; TW, HK, MO). Portuguese_Brazil and
/// Bosnian are never a device language: they are reached only by the player's choice, so "pt-BR"
/// reads as Portuguese and "bs" as nothing.
std::optional<Language> LanguageForLocale(std::string_view locale);

/// The device language is the most preferred locale; when the table has no language for it (or
/// the list is empty) the answer is `fallback`. Later locales are not consulted: a device set to
/// an unsupported language shows the fallback, not the player's second choice.
Language ConvertDeviceLanguage(const std::vector<std::string>& preferredLocales, Language fallback);

}  // namespace engine
