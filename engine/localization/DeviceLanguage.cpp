#include "engine/localization/DeviceLanguage.h"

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

// A locale speaks a row's language when its language subtag is one of the row's codes and, if
// the row needs a script (Chinese), it names that script, or names none and a region implying it.
bool Speaks(const DeviceLocales& d, const Subtags& t) {
  if (!text::HasWord(d.codes, t.language)) return false;
  if (d.script.empty()) return true;
  if (!t.script.empty()) return t.script == d.script;
  return text::HasWord(d.regions, t.region);
}

}  // namespace

std::optional<Language> LanguageForLocale(std::string_view locale) {
  Subtags t = Split(locale);
  for (const LanguageRow& row : kLanguageTable)
    if (Speaks(row.device, t)) return row.language;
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
