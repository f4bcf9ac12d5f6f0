// The language table: every row complete and the rows apart from each other, each row reached by
// its own device locales, and the content tools' list of languages the same as the game's.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/localization/DeviceLanguage.h"
#include "engine/localization/Language.h"

namespace {

using engine::Language;
using engine::LanguageRow;

constexpr std::string_view kBadSubtags = "has device subtags that are not lower-case letters, one blank between two";

std::vector<std::string> Words(std::string_view list) {
  std::vector<std::string> out;
  std::istringstream in{std::string(list)};
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

TEST(LanguageTable, EveryRowIsCompleteAndApartFromTheOthers) {
  engine::LanguageTableProblem problem = engine::CheckLanguageTable(engine::kLanguageTable);
  EXPECT_EQ(problem.row, -1) << "row " << problem.row << " " << problem.what;

  // Each fault is named at its row. A fixture of three good rows, broken one way at a time.
  const std::vector<LanguageRow> good = {
      {Language::English, "English", "en", "English", {.codes = "en"}},
      {Language::French, "French", "fr", "Français", {.codes = "fr"}},
      {Language::Spanish, "Spanish", "es", "Español", {.codes = "es"}},
  };
  ASSERT_EQ(engine::CheckLanguageTable(good).row, -1);
  struct Case {
    const char* fault;
    void (*breakIt)(std::vector<LanguageRow>&);
    int row;
    std::string_view what;
  };
  const Case cases[] = {
      {"out of order", [](auto& t) { std::swap(t[1].language, t[2].language); }, 1,
       "is not the language of its number"},
      {"empty name", [](auto& t) { t[2].name = ""; }, 2, "has no name"},
      {"empty tag", [](auto& t) { t[1].tag = ""; }, 1, "has no tag"},
      {"empty menu name", [](auto& t) { t[2].ownName = ""; }, 2, "has no name for the settings menu"},
      {"same name", [](auto& t) { t[2].name = "french"; }, 2, "has the name of an earlier row"},
      {"same tag", [](auto& t) { t[2].tag = "EN"; }, 2, "has the tag of an earlier row"},
      {"same device code", [](auto& t) { t[2].device.codes = "es fr"; }, 2,
       "speaks a device language code of an earlier row"},
      {"same code, one script", [](auto& t) { t[2].device = {.codes = "fr", .script = "latn"}; }, 2,
       "speaks a device language code of an earlier row"},
      {"upper-case code", [](auto& t) { t[0].device.codes = "EN"; }, 0, kBadSubtags},
      {"two blanks", [](auto& t) { t[1].device.codes = "fr  fx"; }, 1, kBadSubtags},
      {"a comma", [](auto& t) { t[1].device.regions = "fr,be"; }, 1, kBadSubtags},
      {"two scripts", [](auto& t) { t[1].device = {.codes = "fr", .script = "latn cyrl"}; }, 1,
       "has more than one device script"},
      {"regions without a script", [](auto& t) { t[1].device.regions = "ca"; }, 1, "has device regions but no script"},
      {"script without a code", [](auto& t) { t[1].device = {.codes = "", .script = "latn"}; }, 1,
       "has a device script but no language code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::vector<LanguageRow> table = good;
    c.breakIt(table);
    problem = engine::CheckLanguageTable(table);
    EXPECT_EQ(problem.row, c.row);
    EXPECT_EQ(problem.what, c.what);
  }
  // Two rows may share a code when each names its own script, as the two Chinese do.
  std::vector<LanguageRow> chinese = good;
  chinese[1].device = {.codes = "zh", .script = "hans", .regions = "cn sg"};
  chinese[2].device = {.codes = "zh", .script = "hant", .regions = "tw"};
  EXPECT_EQ(engine::CheckLanguageTable(chinese).row, -1);
}

TEST(LanguageTable, EachRowIsTheLanguageOfItsOwnDeviceLocales) {
  for (const LanguageRow& row : engine::kLanguageTable) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(engine::LanguageName(row.language), row.name);
    EXPECT_EQ(engine::LanguageTag(row.language), row.tag);
    for (const std::string& code : Words(row.device.codes)) {
      std::string script = row.device.script.empty() ? "" : "-" + std::string(row.device.script);
      EXPECT_EQ(engine::LanguageForLocale(code + script), row.language) << code + script;
      for (const std::string& region : Words(row.device.regions))
        EXPECT_EQ(engine::LanguageForLocale(code + "_" + region), row.language) << code + "_" + region;
    }
  }
  EXPECT_EQ(engine::LanguageTag(Language::Count), "");
}

TEST(LanguageTable, ContentToolsListTheSameLanguagesInTheSameOrder) {
  // The content build writes the localization table's header and names the voice folders from
  // this list; a language missing there, or in another place, would be a column the game misreads.
  const std::string path = std::string(PEEKFIND_TEST_DATA) + "/../../tools/content/pfcontent/languages.json";
  std::ifstream in(path);
  ASSERT_TRUE(in) << "cannot open " << path;
  nlohmann::json file = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  ASSERT_TRUE(file.is_object() && file.contains("languages") && file["languages"].is_array()) << path;
  std::vector<std::string> listed;
  for (const auto& name : file["languages"]) listed.push_back(name.is_string() ? name.get<std::string>() : "");
  std::vector<std::string> game(engine::kLanguageNames.begin(), engine::kLanguageNames.end());
  EXPECT_EQ(listed, game) << path << " differs from the game's language table";
}

}  // namespace
