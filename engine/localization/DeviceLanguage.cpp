#include "engine/localization/DeviceLanguage.h"

#include <array>
#include <utility>

#include "engine/localization/TextUtil.h"

namespace engine {

namespace {

struct Subtags {
  std::string language;
  std::string script;
  std::string region;
};

Subtags Split(std::string_view tag) {
  if (size_t cut = tag.find_first_of(".@"); cut != std::string_view::npos) tag = tag.substr(0, cut);
  Subtags out;
  int index = 0;
  while (!tag.empty()) {
    size_t sep = tag.find_first_of("-_");
    std::string part = text::ToLowerAscii(text::Trim(tag.substr(0, sep)));
    tag = sep == std::string_view::npos ? std::string_view() : tag.substr(sep + 1);
    if (index == 0) {
      out.language = std::move(part);
    } else if (part.size() == 4 && out.script.empty() && out.region.empty()) {
      out.script = std::move(part);
    } else if ((part.size() == 2 || part.size() == 3) && out.region.empty()) {
      out.region = std::move(part);
    }
    ++index;
  }
  return out;
}

// ISO 639-1 codes of the languages that a device can be set to, with the legacy codes some
// systems still report ("iw" for Hebrew, "no" for Norwegian).
constexpr std::array<std::pair<std::string_view, Language>, 27> kCodes = {{
    {"ar", Language::Arabic},    {"bg", Language::Bulgarian}, {"cs", Language::Czech},
    {"da", Language::Danish},    {"nl", Language::Dutch},     {"en", Language::English},
    {"fi", Language::Finnish},   {"fr", Language::French},    {"de", Language::German},
    {"el", Language::Greek},     {"he", Language::Hebrew},    {"iw", Language::Hebrew},
    {"hu", Language::Hungarian}, {"it", Language::Italian},   {"ja", Language::Japanese},
    {"ko", Language::Korean},    {"nb", Language::Norwegian}, {"nn", Language::Norwegian},
    {"no", Language::Norwegian}, {"pl", Language::Polish},    {"pt", Language::Portuguese},
    {"ro", Language::Romanian},  {"ru", Language::Russian},   {"es", Language::Spanish},
    {"sv", Language::Swedish},   {"th", Language::Thai},      {"tr", Language::Turkish},
}};

std::optional<Language> Chinese(const Subtags& t) {
  if (t.script == "hans") return Language::Simplified_Chinese;
  if (t.script == "hant") return Language::Traditional_Chinese;
  if (!t.script.empty()) return std::nullopt;
  if (t.region == "cn" || t.region == "sg") return Language::Simplified_Chinese;
  if (t.region == "tw" || t.region == "hk" || t.region == "mo") return Language::Traditional_Chinese;
  return std::nullopt;
}

}  // namespace

std::optional<Language> LanguageForLocale(std::string_view locale) {
  Subtags t = Split(locale);
  if (t.language == "zh") return Chinese(t);
  for (const auto& [code, language] : kCodes)
    if (code == t.language) return language;
  return std::nullopt;
}

Language ConvertDeviceLanguage(const std::vector<std::string>& preferredLocales, Language fallback) {
  for (const std::string& locale : preferredLocales) {
    if (text::Trim(locale).empty()) continue;
    return LanguageForLocale(locale).value_or(fallback);
  }
  return fallback;
}

}  // namespace engine
