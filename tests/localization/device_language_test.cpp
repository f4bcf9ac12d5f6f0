/*
 * Checks how device locales become one of the table's languages, and how language names are
 * written and read. ConvertDeviceLanguage takes locales in order of preference, decides on the
 * first that is not blank and returns the given fallback if that one has no match.
 * LocalizationTable offers the same conversion with a fallback it stores itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/localization/DeviceLanguage.h"
#include "engine/localization/LocalizationTable.h"

namespace {

using engine::Language;

struct LocaleCase {
  const char* locale;
  Language expected;  // with Language::Bosnian standing for "the fallback" (never a device language)
};

// The fallback has to differ from the languages the supported locales expect: with English here, a
// failed lookup of en-US would still pass.
constexpr Language kFallback = Language::Bosnian;

TEST(DeviceLanguage, ConvertsLocalesToTableLanguages) {
  // For Chinese, a script outweighs a region that points the other way: zh-Hans-HK is Simplified
  // although zh-HK alone is Traditional. A region that hints at neither, as in zh-US, leaves the
  // choice to the fallback. The word "english" must not match on its first two letters.
  const std::vector<LocaleCase> cases = {
      // One language of the same name each.
      {"ar", Language::Arabic},
      {"bg-BG", Language::Bulgarian},
      {"cs_CZ", Language::Czech},
      {"da-DK", Language::Danish},
      {"nl-BE", Language::Dutch},
      {"en-US", Language::English},
      {"fi", Language::Finnish},
      {"fr-CA", Language::French},
      {"de-AT", Language::German},
      {"el-GR", Language::Greek},
      {"hu", Language::Hungarian},
      {"it-IT", Language::Italian},
      {"ja-JP", Language::Japanese},
      {"ko-KR", Language::Korean},
      {"pl-PL", Language::Polish},
      {"ro-RO", Language::Romanian},
      {"ru-RU", Language::Russian},
      {"es-419", Language::Spanish},
      {"sv-SE", Language::Swedish},
      {"th-TH", Language::Thai},
      {"tr-TR", Language::Turkish},
      // Hebrew and Norwegian under their current and legacy codes.
      {"he-IL", Language::Hebrew},
      {"iw", Language::Hebrew},
      {"iw_IL", Language::Hebrew},
      {"nb-NO", Language::Norwegian},
      {"no", Language::Norwegian},
      {"nn_NO", Language::Norwegian},
      // Portuguese is Portuguese wherever it is spoken; Portuguese_Brazil is only chosen.
      {"pt", Language::Portuguese},
      {"pt-PT", Language::Portuguese},
      {"pt_BR", Language::Portuguese},
      // Chinese by script first, then by region; no hint at all is the fallback.
      {"zh-Hans", Language::Simplified_Chinese},
      {"zh-CN", Language::Simplified_Chinese},
      {"zh_SG", Language::Simplified_Chinese},
      {"zh-Hans-HK", Language::Simplified_Chinese},
      {"zh-Hant", Language::Traditional_Chinese},
      {"zh-TW", Language::Traditional_Chinese},
      {"zh-HK", Language::Traditional_Chinese},
      {"zh_MO", Language::Traditional_Chinese},
      {"zh-Hant-CN", Language::Traditional_Chinese},
      {"zh", kFallback},
      {"zh-US", kFallback},
      // Case, POSIX tails, languages the table lacks, and things that are not locales.
      {"EN_gb", Language::English},
      {"ZH-hANT-tw", Language::Traditional_Chinese},
      {"fr_FR.UTF-8", Language::French},
      {"de_DE@euro", Language::German},
      {"ca-ES", kFallback},
      {"bs-BA", kFallback},
      {"uk-UA", kFallback},
      {"C", kFallback},
      {"english", kFallback},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::ConvertDeviceLanguage({c.locale}, kFallback), c.expected) << c.locale;
}

TEST(DeviceLanguage, OnlyTheMostPreferredLocaleCounts) {
  EXPECT_EQ(engine::ConvertDeviceLanguage({"de-DE", "fr-FR"}, kFallback), Language::German);
  // Catalan has no match, and the supported Spanish behind it is not tried.
  EXPECT_EQ(engine::ConvertDeviceLanguage({"ca-ES", "es-ES"}, kFallback), kFallback);
  // Blank entries do not count as a preference and are passed over.
  EXPECT_EQ(engine::ConvertDeviceLanguage({"", " ", "it"}, kFallback), Language::Italian);
  EXPECT_EQ(engine::ConvertDeviceLanguage({}, kFallback), kFallback);
}

TEST(DeviceLanguage, TableConvertsWithItsOwnFallback) {
  engine::LocalizationTable table;
  // A new table falls back to English until SetFallbackLanguage changes it.
  EXPECT_EQ(table.ConvertDeviceLanguage({"ca"}), Language::English);
  table.SetFallbackLanguage(Language::Spanish);
  EXPECT_EQ(table.ConvertDeviceLanguage({"ca"}), Language::Spanish);
  EXPECT_EQ(table.ConvertDeviceLanguage({"ja"}), Language::Japanese);
}

TEST(Language, NamesRoundTripAndBadNumbersPrintAsNumbers) {
  // The cast relies on the languages being numbered from 0 to kLanguageCount - 1 without gaps.
  for (int i = 0; i < engine::kLanguageCount; ++i) {
    auto language = static_cast<Language>(i);
    EXPECT_EQ(engine::ParseLanguage(engine::LanguageName(language)), language);
  }
  EXPECT_EQ(engine::LanguageName(Language::Portuguese_Brazil), "Portuguese_Brazil");
  // Case and surrounding spaces are forgiven, but part of a name, as in the next check, is not
  // enough.
  EXPECT_EQ(engine::ParseLanguage(" simplified_chinese "), Language::Simplified_Chinese);
  EXPECT_EQ(engine::ParseLanguage("Chinese"), std::nullopt);
  // 28 has to lie outside the named languages; if they grow to include it, this check needs a
  // higher number.
  EXPECT_EQ(engine::LanguageName(static_cast<Language>(28)), "28");
}

}  // namespace
