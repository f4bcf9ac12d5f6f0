// The built content read through the engine's own readers: the localization table must load
// without a single problem, and every data file must parse with the fields the loaders expect.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "Scripts/Menues/MainScreen.h"
#include "engine/localization/Language.h"
#include "engine/localization/LocalizationTable.h"
#include "engine/platform/ContentPages.h"

namespace {

const std::filesystem::path kContent = PEEKFIND_BUILD_CONTENT_DIR;

// With exceptions off, text that does not parse comes back as a discarded value, so callers check
// is_discarded() before they touch a field. A file that cannot be opened fails the test here and
// still reaches the parser, which finds no text and discards it too.
nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

class BuiltContent : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so an unbuilt content folder gives
  // one message that says what to build.
  void SetUp() override {
    if (!std::filesystem::exists(kContent / "content.json")) {
      GTEST_FAIL() << "no built content in " << kContent << " (build the 'content' target)";
    }
  }
};

TEST_F(BuiltContent, LocalizationTableLoadsCleanlyInEveryLanguage) {
  engine::LocalizationTable table;
  const auto result = table.LoadFile((kContent / "localization.csv").string());
  ASSERT_TRUE(result.fileRead);
  EXPECT_EQ(result.problems, 0);
  ASSERT_GT(table.keys().size(), 300u);
  // GetCell takes the language as an argument, so these keys are checked in all languages before
  // one is selected.
  for (const char* key : {"Settings", "Language_button", "Word_TeddyBear", "TX_SunnyMeadow_MainStart_1"}) {
    for (int i = 0; i < engine::kLanguageCount; ++i) {
      const auto lang = static_cast<engine::Language>(i);
      EXPECT_FALSE(table.GetCell(key, lang).empty()) << key << " in " << engine::LanguageName(lang);
    }
  }
  // GetText has no language argument and answers in the selected one; the umlaut also checks that
  // text beyond ASCII survives the reading.
  table.SelectLanguage(engine::Language::German);
  EXPECT_EQ(table.GetText("Word_TeddyBear"), "Teddybär");
}

TEST_F(BuiltContent, DataFilesParseWithTheLoadersFields) {
  const auto content = ReadJson(kContent / "content.json");
  ASSERT_FALSE(content.is_discarded());
  EXPECT_EQ(content.value("version", 0), 1);
  ASSERT_TRUE(content["characters"].is_array());
  ASSERT_EQ(content["characters"].size(), 5u);
  int levels = 0;
  // The fatal assertion leaves only this lambda, before the count at its end, so a level that does
  // not parse also shows up in the total.
  auto checkLevel = [&](const std::string& id) {
    SCOPED_TRACE(id);
    const auto level = ReadJson(kContent / "levels" / (id + ".json"));
    ASSERT_FALSE(level.is_discarded()) << id;
    EXPECT_EQ(level["id"], id);
    EXPECT_TRUE(level["levelName"].is_string());
    EXPECT_EQ(level["bgPosition"].size(), 2u);
    EXPECT_EQ(level["bgScale"].size(), 2u);
    EXPECT_EQ(level["bgSize"], nlohmann::json::array({3200, 1800}));  // what a plain background keeps
    EXPECT_FALSE(level["objectives"].empty());
    for (const auto& p : level["levels"]) {
      EXPECT_TRUE(p["objectTemplate"].is_string());
      EXPECT_EQ(p["rotation"].size(), 4u);
      EXPECT_EQ(p["position"].size(), 3u);
      EXPECT_EQ(p["scale"].size(), 3u);
      // The JSON library tells 7 from 7.0: only a number written without a fraction or exponent
      // passes.
      EXPECT_TRUE(p["ordenInLayer"].is_number_integer());
      EXPECT_TRUE(p["flipX"].is_boolean());
      EXPECT_TRUE(p["flipY"].is_boolean());
    }
    ++levels;
  };
  for (const auto& character : content["characters"]) {
    EXPECT_EQ(character["color"].size(), 4u);
    for (const auto& stage : character["levelGroup"]) {
      for (const auto& id : stage["levels"]) checkLevel(id.get<std::string>());
    }
  }
  checkLevel(content["tutorialLevel"].get<std::string>());
  // Counts mentions, not distinct files: a level named by two stages would count twice, and the
  // tutorial level adds one.
  EXPECT_EQ(levels, 76);

  const auto items = ReadJson(kContent / "items.json");
  ASSERT_FALSE(items.is_discarded());
  EXPECT_GT(items["templates"].size(), 100u);
  const auto sounds = ReadJson(kContent / "sounds.json");
  ASSERT_FALSE(sounds.is_discarded());
  for (const auto& s : sounds["sounds"]) {
    // The sounds carry no index in the message, so the whole entry is printed to find the faulty
    // one.
    ASSERT_TRUE(s["name"].is_string() && s["clip"].is_string() && s["language"].is_string()) << s.dump();
    ASSERT_TRUE(s["volume"].is_number() && s["loop"].is_boolean() && s["solapable"].is_boolean() &&
                s["delay"].is_number());
  }
}

// The pages the main screen opens when the content names no web host are in the built content,
// as they were written.
TEST_F(BuiltContent, ShipsThePagesTheMainScreenOpens) {
  // Two steps up from the test data lies the folder that holds content/pages.
  const std::filesystem::path sources = std::filesystem::path(PEEKFIND_TEST_DATA).parent_path().parent_path() /
                                        "content" / "pages";
  // Binary mode leaves line endings alone, so pages compare byte for byte. A file that cannot be
  // opened reads as an empty string; without the check for an empty built page below, two missing
  // files would count as equal.
  auto bytes = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const char* page : {MainScreen::kPrivacyPage, MainScreen::kMoreAppsPage}) {
    const std::string file = engine::ContentPageFile(page);
    ASSERT_FALSE(file.empty()) << page;
    const std::string built = bytes(kContent / "pages" / file);
    EXPECT_FALSE(built.empty()) << file;
    EXPECT_EQ(built, bytes(sources / file)) << file;
  }
}

}  // namespace
