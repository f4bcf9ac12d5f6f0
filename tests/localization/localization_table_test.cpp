/*
 * Checks how the localization table reads CSV text, chooses a text for a language and reports what
 * is wrong with a file. The tests build small tables from Header and Row, give text directly or
 * read fixture files under kData, then compare the texts with the errors that a LogCapture
 * collected. The last test goes through the shared instance and so resets it first; the others
 * work on a LocalizationTable of their own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizationTable.h"

namespace {

using engine::Language;
using engine::LocalizationTable;
using engine::LogCapture;
using engine::LogLevel;

const std::string kData = std::string(PEEKFIND_TEST_DATA) + "/localization/";

std::string Header() {
  std::string h = "Key";
  for (auto name : engine::kLanguageNames) h += "," + std::string(name);
  return h + "\n";
}

// One standard row; languages not named stay empty.
std::string Row(const std::string& key, const std::map<Language, std::string>& texts) {
  // Cells go out in language-number order, the order Header uses, and a language without a text
  // still gets its comma, so the row has kLanguageCount + 1 cells. Texts are not quoted here, so
  // they must hold no comma, quote mark or line break.
  std::string r = key;
  for (int i = 0; i < engine::kLanguageCount; ++i) {
    auto it = texts.find(static_cast<Language>(i));
    r += "," + (it == texts.end() ? std::string() : it->second);
  }
  return r + "\n";
}

bool HasError(const LogCapture& log, const std::string& where, const std::string& what) {
  for (const auto& l : log.lines())
    if (l.level == LogLevel::Error && l.text.starts_with(where) && l.text.find(what) != std::string::npos) return true;
  return false;
}

TEST(LocalizationTable, ReadsFileWithBomCrlfAndQuotedCells) {
  LogCapture log;
  LocalizationTable table;
  auto result = table.LoadFile(kData + "table_bom_crlf.csv");
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

  EXPECT_EQ(table.keys(), (std::vector<std::string>{"Menu_Play", "Settings", "TX_Intro1", "Word_Cat"}));
  EXPECT_EQ(table.GetText("Menu_Play"), "Play");
  EXPECT_EQ(table.GetText("Menu_Play", Language::Bosnian), "Igraj");
  EXPECT_EQ(table.GetText("Menu_Play", Language::Simplified_Chinese), "开始");
  EXPECT_EQ(table.GetText("Menu_Play", Language::Arabic), "العب");
  // Quoted cells keep a comma, a line break and inner quote marks as text: the comma starts no new
  // cell, and the break comes out as a single newline without a carriage return.
  EXPECT_EQ(table.GetText("Settings", Language::French), "Réglages, options");
  EXPECT_EQ(table.GetText("TX_Intro1"), "Hello, friend!\nLet's play.");
  EXPECT_EQ(table.GetText("TX_Intro1", Language::French), "Il a dit \"salut\"");
}

TEST(LocalizationTable, EmptyCellFallsBackAndMissingKeyIsEmpty) {
  LocalizationTable table;
  table.LoadText(Header() + Row("Hello", {{Language::English, "Hello"}, {Language::French, "Bonjour"}}) +
                     Row("OnlyFrench", {{Language::French, "Seulement"}}),
                 "t.csv");
  table.SelectLanguage(Language::German);
  // The German cell is empty, so GetText moves on to the fallback language, while GetCell gives
  // the cell as it stands.
  EXPECT_EQ(table.GetText("Hello"), "Hello");
  EXPECT_EQ(table.GetCell("Hello", Language::German), "");
  EXPECT_EQ(table.GetText("OnlyFrench"), "");  // the English fallback is empty too
  EXPECT_EQ(table.GetText("Nope"), "");
  EXPECT_FALSE(table.HasKey("Nope"));
  EXPECT_EQ(table.GetText("hello"), "") << "keys are exact";

  table.SetFallbackLanguage(Language::French);
  EXPECT_EQ(table.GetText("OnlyFrench"), "Seulement");
  EXPECT_EQ(table.GetText("Hello"), "Bonjour");
  table.SelectLanguage(Language::English);
  EXPECT_EQ(table.GetText("Hello"), "Hello");
}

TEST(LocalizationTable, MalformedFileKeepsUsableRowsAndNamesEachLine) {
  LogCapture log;
  LocalizationTable table;
  const std::string path = kData + "table_broken.csv";
  auto result = table.LoadFile(path);
  EXPECT_TRUE(result.fileRead);
  EXPECT_EQ(result.problems, 5);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 5);

  // 29 cells are the key and 28 languages, so the expected numbers change when a language is
  // added.
  EXPECT_TRUE(HasError(log, path + ":3:", "expected 29 cells, found 3"));
  EXPECT_TRUE(HasError(log, path + ":4:", "expected 29 cells, found 31"));
  EXPECT_TRUE(HasError(log, path + ":5:", "\"Good_One\" was already given on line 2"));
  EXPECT_TRUE(HasError(log, path + ":6:", "no key"));
  EXPECT_TRUE(HasError(log, path + ":7:", "never closed"));

  // Short and long rows stay in the table, with absent cells read as empty. The repeated key
  // leaves the first row's text in place, and the unclosed quote costs its own row but not
  // After_Bad.
  EXPECT_EQ(table.keys(), (std::vector<std::string>{"Good_One", "Short_Row", "Long_Row", "After_Bad"}));
  EXPECT_EQ(table.GetText("Good_One", Language::French), "Un");
  EXPECT_EQ(table.GetText("Short_Row", Language::French), "Court");
  EXPECT_EQ(table.GetCell("Long_Row", Language::Bosnian), "");
  EXPECT_EQ(table.GetText("After_Bad", Language::French), "Après");
  EXPECT_FALSE(table.HasKey("Bad_Quote"));
}

TEST(LocalizationTable, HeaderThatDiffersIsReportedAndReadByName) {
  LogCapture log;
  LocalizationTable table;
  // French before English, German missing, a stray column, and a repeated language.
  table.LoadText("key,French,English,Klingon,French\nHi,Salut,Hi,Qapla,Bis\n", "h.csv");
  // ASSERT ends the test when nothing was logged, since front() needs at least one line. One
  // message has to name all the differences.
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  const std::string& msg = log.lines().front().text;
  EXPECT_TRUE(msg.starts_with("h.csv:1: the header does not match")) << msg;
  EXPECT_NE(msg.find("\"Klingon\""), std::string::npos) << msg;
  EXPECT_NE(msg.find("repeats French"), std::string::npos) << msg;
  EXPECT_NE(msg.find("German"), std::string::npos) << msg;
  // Salut stands in the first French column and Bis in the repeated one, so the first column wins.
  EXPECT_EQ(table.GetText("Hi", Language::French), "Salut");
  EXPECT_EQ(table.GetText("Hi", Language::English), "Hi");
  EXPECT_EQ(table.GetText("Hi", Language::German), "Hi");  // falls back
}

TEST(LocalizationTable, MissingHeaderReadsFirstRowAsData) {
  LogCapture log;
  LocalizationTable table;
  table.LoadText(Row("First", {{Language::English, "One"}}) + Row("Second", {{Language::Bosnian, "Dva"}}), "n.csv");
  // The first line is reported and still used as data, its cells taken in the game's language
  // order.
  EXPECT_TRUE(HasError(log, "n.csv:1:", "no header row"));
  EXPECT_EQ(table.keys(), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(table.GetCell("Second", Language::Bosnian), "Dva");
}

TEST(LocalizationTable, UnreadableFileKeepsPreviousTexts) {
  LocalizationTable table;
  table.LoadText(Header() + Row("Hello", {{Language::English, "Hello"}}), "t.csv");
  LogCapture log;
  const std::string path = kData + "no_such_table.csv";
  auto result = table.LoadFile(path);
  // A failed read leaves the earlier texts alone, whereas the empty text loaded further down
  // replaces them and leaves no keys.
  EXPECT_FALSE(result.fileRead);
  EXPECT_TRUE(HasError(log, path, "cannot read"));
  EXPECT_EQ(table.GetText("Hello"), "Hello");

  LogCapture empty;
  table.LoadText("", "empty.csv");
  EXPECT_TRUE(HasError(empty, "empty.csv:1:", "empty"));
  EXPECT_TRUE(table.keys().empty());
}

TEST(LocalizationTable, SelectingALanguageNotifiesOnlyOnChange) {
  LocalizationTable table;
  std::vector<Language> seen;
  engine::Subscription sub = table.onLanguageChanged.Subscribe([&](Language l) { seen.push_back(l); });

  EXPECT_EQ(table.SelectLanguage(Language::French), Language::French);
  table.SelectLanguage(Language::French);
  table.SelectLanguage(Language::Hebrew);
  EXPECT_EQ(seen, (std::vector<Language>{Language::French, Language::Hebrew}));

  sub.reset();
  table.SelectLanguage(Language::German);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(table.selectedLanguage(), Language::German);
}

TEST(LocalizationTable, OutOfRangeLanguageSelectsFallbackWithError) {
  LocalizationTable table;
  table.SetFallbackLanguage(Language::Spanish);
  // Korean is selected first so that Spanish in the result can only come from the fallback, not
  // from a selection left unchanged.
  table.SelectLanguage(Language::Korean);
  LogCapture log;
  EXPECT_EQ(table.SelectLanguage(static_cast<Language>(57)), Language::Spanish);
  EXPECT_TRUE(HasError(log, "Localization", "57"));

  // A fallback out of range is refused and the old one kept; with the error for 57 that makes two.
  table.SetFallbackLanguage(static_cast<Language>(-1));
  EXPECT_EQ(table.fallbackLanguage(), Language::Spanish);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST(Localization, SharedTableIsOneInstanceAndResets) {
  engine::Localization::Reset();
  LocalizationTable& shared = engine::Localization::Instance();
  shared.LoadText(Header() + Row("K", {{Language::English, "v"}}), "s.csv");
  int calls = 0;
  engine::Subscription sub = shared.onLanguageChanged.Subscribe([&](Language) { ++calls; });
  engine::Localization::Instance().SelectLanguage(Language::Thai);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine::Localization::Instance().GetText("K"), "v");

  // Reset ends the subscription and brings back an empty table set to English. The lines below ask
  // for Instance() again instead of using `shared`, and the count stays at 1 because the old
  // handler is no longer called.
  engine::Localization::Reset();
  EXPECT_FALSE(sub.connected());
  EXPECT_TRUE(engine::Localization::Instance().keys().empty());
  EXPECT_EQ(engine::Localization::Instance().selectedLanguage(), Language::English);
  engine::Localization::Instance().SelectLanguage(Language::Thai);
  EXPECT_EQ(calls, 1);
}

}  // namespace
