#pragma once
// The game's languages, one row each. Everything that differs from one language to the next is
// read from the row: its column in the localization table, the tag its text is shaped with, its
// name in the settings menu and the device locales that choose it. A new language is a new number
// and a new row here, plus its texts and voices in the content (and its name in the content
// tools' list, which a test holds to this table).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/localization/TextUtil.h"

namespace engine {

/// The numbers are stored in the player's preferences, so they never change; a new language
/// takes the next number, before Count.
enum class Language : int32_t {
  English = 0,
  French = 1,
  Spanish = 2,
  German = 3,
  Italian = 4,
  Portuguese_Brazil = 5,
  Portuguese = 6,
  Russian = 7,
  Greek = 8,
  Turkish = 9,
  Danish = 10,
  Norwegian = 11,
  Swedish = 12,
  Dutch = 13,
  Polish = 14,
  Finnish = 15,
  Japanese = 16,
  Simplified_Chinese = 17,
  Traditional_Chinese = 18,
  Korean = 19,
  Czech = 20,
  Hungarian = 21,
  Romanian = 22,
  Thai = 23,
  Bulgarian = 24,
  Hebrew = 25,
  Arabic = 26,
  Bosnian = 27,
  Count  // not a language: how many there are
};

inline constexpr int kLanguageCount = static_cast<int>(Language::Count);

/// The device locales that speak a language (DeviceLanguage.h reads them): lists of lower-case
/// subtags, one blank between two.
// Written as one string each rather than arrays: GCC cannot read an array's omitted elements in a
// constant expression, and the table is checked in one.
struct DeviceLocales {
  /// ISO 639 language subtags, legacy ones included; none for a language that only the player
  /// chooses.
  std::string_view codes = "";
  /// When set, a locale of one of the codes speaks the language only if it names this script,
  /// or names no script and one of `regions`.
  std::string_view script = "";
  std::string_view regions = "";
};

struct LanguageRow {
  Language language;
  /// The column heading of the localization table, and the name content files and the voice
  /// catalogue give the language.
  std::string_view name;
  /// The BCP 47 tag its text is shaped with: it picks the regional forms of Han characters and
  /// the line-break rules.
  std::string_view tag;
  /// The language written in itself, for the settings menu.
  std::string_view ownName;
  DeviceLocales device;
};

// Portuguese_Brazil and Bosnian are never a device language: they are reached only by the
// player's choice, so a Brazilian device reads as Portuguese and a Bosnian one as none.
// One row per line, as a table.
// clang-format off
inline constexpr LanguageRow kLanguageTable[] = {
    {Language::English, "English", "en", "English", {.codes = "en"}},
    {Language::French, "French", "fr", "Français", {.codes = "fr"}},
    {Language::Spanish, "Spanish", "es", "Español", {.codes = "es"}},
    {Language::German, "German", "de", "Deutsch", {.codes = "de"}},
    {Language::Italian, "Italian", "it", "Italiano", {.codes = "it"}},
    {Language::Portuguese_Brazil, "Portuguese_Brazil", "pt-BR", "Português (Brasil)", {}},
    {Language::Portuguese, "Portuguese", "pt-PT", "Português", {.codes = "pt"}},
    {Language::Russian, "Russian", "ru", "Русский", {.codes = "ru"}},
    {Language::Greek, "Greek", "el", "Ελληνικά", {.codes = "el"}},
    {Language::Turkish, "Turkish", "tr", "Türkçe", {.codes = "tr"}},
    {Language::Danish, "Danish", "da", "Dansk", {.codes = "da"}},
    {Language::Norwegian, "Norwegian", "nb", "Norsk", {.codes = "nb nn no"}},
    {Language::Swedish, "Swedish", "sv", "Svenska", {.codes = "sv"}},
    {Language::Dutch, "Dutch", "nl", "Nederlands", {.codes = "nl"}},
    {Language::Polish, "Polish", "pl", "Polski", {.codes = "pl"}},
    {Language::Finnish, "Finnish", "fi", "Suomi", {.codes = "fi"}},
    {Language::Japanese, "Japanese", "ja", "日本語", {.codes = "ja"}},
    {Language::Simplified_Chinese, "Simplified_Chinese", "zh-Hans", "简体中文",
     {.codes = "zh", .script = "hans", .regions = "cn sg"}},
    {Language::Traditional_Chinese, "Traditional_Chinese", "zh-Hant", "繁體中文",
     {.codes = "zh", .script = "hant", .regions = "tw hk mo"}},
    {Language::Korean, "Korean", "ko", "한국어", {.codes = "ko"}},
    {Language::Czech, "Czech", "cs", "Čeština", {.codes = "cs"}},
    {Language::Hungarian, "Hungarian", "hu", "Magyar", {.codes = "hu"}},
    {Language::Romanian, "Romanian", "ro", "Română", {.codes = "ro"}},
    {Language::Thai, "Thai", "th", "ไทย", {.codes = "th"}},
    {Language::Bulgarian, "Bulgarian", "bg", "Български", {.codes = "bg"}},
    {Language::Hebrew, "Hebrew", "he", "עברית", {.codes = "he iw"}},
    {Language::Arabic, "Arabic", "ar", "العربية", {.codes = "ar"}},
    {Language::Bosnian, "Bosnian", "bs", "Bosanski", {}},
};
// clang-format on

/// What is wrong with a language table: the first row that breaks its rules (-1 when none does).
struct LanguageTableProblem {
  int row = -1;
  std::string_view what;
};

/// The rules every row keeps: row i is language number i; name, tag and own name are filled in;
/// no two rows share a name or a tag (letter case ignored, as lookups ignore it); device subtags
/// are lower-case letters, regions come only with a script, and two rows share a language code
/// only when each names a script of its own.
constexpr LanguageTableProblem CheckLanguageTable(std::span<const LanguageRow> rows) {
  auto isWordList = [](std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
      bool blankAllowed = i > 0 && i + 1 < s.size() && s[i - 1] != ' ';
      if (!(s[i] >= 'a' && s[i] <= 'z') && !(s[i] == ' ' && blankAllowed)) return false;
    }
    return true;
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const LanguageRow& r = rows[i];
    const int row = static_cast<int>(i);
    if (r.language != static_cast<Language>(row)) return {row, "is not the language of its number"};
    if (r.name.empty()) return {row, "has no name"};
    if (r.tag.empty()) return {row, "has no tag"};
    if (r.ownName.empty()) return {row, "has no name for the settings menu"};
    for (size_t j = 0; j < i; ++j) {
      if (text::EqualsIgnoreCase(rows[j].name, r.name)) return {row, "has the name of an earlier row"};
      if (text::EqualsIgnoreCase(rows[j].tag, r.tag)) return {row, "has the tag of an earlier row"};
    }
    const DeviceLocales& d = r.device;
    if (!isWordList(d.codes) || !isWordList(d.regions) || !isWordList(d.script))
      return {row, "has device subtags that are not lower-case letters, one blank between two"};
    if (d.script.find(' ') != std::string_view::npos) return {row, "has more than one device script"};
    if (!d.script.empty() && d.codes.empty()) return {row, "has a device script but no language code"};
    if (!d.regions.empty() && d.script.empty()) return {row, "has device regions but no script"};
    for (size_t j = 0; j < i; ++j) {
      const DeviceLocales& e = rows[j].device;
      if (!d.script.empty() && !e.script.empty() && d.script != e.script) continue;
      for (std::string_view codes = d.codes; !codes.empty();) {
        size_t cut = codes.find(' ');
        if (text::HasWord(e.codes, codes.substr(0, cut)))
          return {row, "speaks a device language code of an earlier row"};
        codes = cut == std::string_view::npos ? std::string_view() : codes.substr(cut + 1);
      }
    }
  }
  return {-1, ""};
}

static_assert(std::size(kLanguageTable) == static_cast<size_t>(kLanguageCount), "one row for each language");
static_assert(CheckLanguageTable(kLanguageTable).row < 0, "a row of the language table breaks its rules");

constexpr bool IsValidLanguage(int32_t value) { return value >= 0 && value < kLanguageCount; }
constexpr bool IsValidLanguage(Language language) { return IsValidLanguage(static_cast<int32_t>(language)); }

/// The row of a language; precondition: IsValidLanguage(language).
constexpr const LanguageRow& LanguageRowOf(Language language) { return kLanguageTable[static_cast<size_t>(language)]; }

/// Names in number order; also the column headings of the table after "Key".
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageNames = [] {
  std::array<std::string_view, kLanguageCount> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kLanguageTable[i].name;
  return names;
}();

/// "Portuguese_Brazil" for Portuguese_Brazil; a value outside the enum prints as its number, so a
/// bad stored preference still shows up legibly in a log line.
std::string LanguageName(Language language);

/// The language with that name, ignoring letter case and surrounding blanks.
std::optional<Language> ParseLanguage(std::string_view name);

/// The BCP 47 tag text labels shape the language with ("zh-Hant", "ar", ...); empty for a number
/// outside the table, which leaves the shaper to decide from the characters.
constexpr std::string_view LanguageTag(Language language) {
  return IsValidLanguage(language) ? LanguageRowOf(language).tag : std::string_view();
}

/// Whether the language's script runs from right to left, so that its interface reads mirrored.
constexpr bool IsRightToLeft(Language language) { return language == Language::Arabic || language == Language::Hebrew; }

}  // namespace engine
