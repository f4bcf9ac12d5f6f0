#pragma once
// The BCP 47 tag of each table language, for text labels (Text::language, Text::defaultLanguage):
// it picks the regional forms of Han characters (Japanese, simplified or traditional Chinese,
// Korean) and the line-break rules.
#include <string_view>

#include "engine/localization/Language.h"

namespace engine {

constexpr std::string_view TextLanguageTag(Language language) {
  switch (language) {
    case Language::English: return "en";
    case Language::French: return "fr";
    case Language::Spanish: return "es";
    case Language::German: return "de";
    case Language::Italian: return "it";
    case Language::Portuguese_Brazil: return "pt-BR";
    case Language::Portuguese: return "pt-PT";
    case Language::Russian: return "ru";
    case Language::Greek: return "el";
    case Language::Turkish: return "tr";
    case Language::Danish: return "da";
    case Language::Norwegian: return "nb";
    case Language::Swedish: return "sv";
    case Language::Dutch: return "nl";
    case Language::Polish: return "pl";
    case Language::Finnish: return "fi";
    case Language::Japanese: return "ja";
    case Language::Simplified_Chinese: return "zh-Hans";
    case Language::Traditional_Chinese: return "zh-Hant";
    case Language::Korean: return "ko";
    case Language::Czech: return "cs";
    case Language::Hungarian: return "hu";
    case Language::Romanian: return "ro";
    case Language::Thai: return "th";
    case Language::Bulgarian: return "bg";
    case Language::Hebrew: return "he";
    case Language::Arabic: return "ar";
    case Language::Bosnian: return "bs";
  }
  return "";  // a number outside the table: the shaper decides from the characters
}

}  // namespace engine
