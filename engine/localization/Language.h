#pragma once
// The languages of the localization table. The numbers are stored in the player's preferences, so
// they never change; a column of the table is named by the language's name.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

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
};

inline constexpr int kLanguageCount = 28;

/// Names in number order; also the column headings of the table after "Key".
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageNames = {
    "English", "French", "Spanish", "German", "Italian", "Portuguese_Brazil", "Portuguese",
    "Russian", "Greek", "Turkish", "Danish", "Norwegian", "Swedish", "Dutch",
    "Polish", "Finnish", "Japanese", "Simplified_Chinese", "Traditional_Chinese", "Korean", "Czech",
    "Hungarian", "Romanian", "Thai", "Bulgarian", "Hebrew", "Arabic", "Bosnian"};
static_assert(kLanguageNames[static_cast<size_t>(Language::Bosnian)] == "Bosnian");

constexpr bool IsValidLanguage(int32_t value) { return value >= 0 && value < kLanguageCount; }
constexpr bool IsValidLanguage(Language language) { return IsValidLanguage(static_cast<int32_t>(language)); }

/// "Portuguese_Brazil" for Portuguese_Brazil; a value outside the enum prints as its number, so a
/// bad stored preference still shows up legibly in a log line.
std::string LanguageName(Language language);

/// The language with that name, ignoring letter case and surrounding blanks.
std::optional<Language> ParseLanguage(std::string_view name);

}  // namespace engine
