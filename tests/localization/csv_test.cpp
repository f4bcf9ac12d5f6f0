/*
 * Checks what engine::csv::Parse makes of well-formed and damaged text. A Document carries the
 * records, each with its cells and the line it starts on, and the problems, each with a line and a
 * message. Damage does not stop the parse in these cases: the readable rows still come out and the
 * problems are listed beside them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/localization/Csv.h"

namespace {

using Cells = std::vector<std::string>;

std::vector<Cells> CellsOf(const engine::csv::Document& doc) {
  std::vector<Cells> out;
  for (const auto& r : doc.records) out.push_back(r.cells);
  return out;
}

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<Cells> records;
};

TEST(Csv, ReadsRfc4180Forms) {
  // A hex escape in a literal runs on as long as hex digits follow. The byte order mark can stand
  // directly before Key because K is not one; a header starting with A to F would need the literal
  // split.
  const std::vector<ParseCase> cases = {
      {"plain LF", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"CRLF, no final break", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"lone CR", "a\rb", {{"a"}, {"b"}}},
      {"byte order mark", "\xEF\xBB\xBFKey,x\n", {{"Key", "x"}}},
      {"comma in quotes", "k,\"one, two\"\n", {{"k", "one, two"}}},
      {"doubled quotes", "k,\"say \"\"hi\"\"\"\n", {{"k", "say \"hi\""}}},
      {"LF in quotes", "k,\"l1\nl2\"\n", {{"k", "l1\nl2"}}},
      {"CRLF in quotes reads as LF", "k,\"l1\r\nl2\"\r\n", {{"k", "l1\nl2"}}},
      {"empty fields kept", "k,,\"\",\n", {{"k", "", "", ""}}},
      {"blank lines skipped", "a\n\n\r\nb\n", {{"a"}, {"b"}}},
      {"quote inside a bare field is literal", "k,5\" tall\n", {{"k", "5\" tall"}}},
  };
  for (const auto& c : cases) {
    engine::csv::Document doc = engine::csv::Parse(c.text);
    EXPECT_EQ(CellsOf(doc), c.records) << c.name;
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(doc.problems.empty()) << c.name << ": " << doc.problems.front().message;
  }
}

TEST(Csv, RecordsKnowTheirStartLineAcrossMultiLineFields) {
  engine::csv::Document doc = engine::csv::Parse("h\r\na,\"x\r\ny\r\nz\"\r\n\r\nb\r\n");
  ASSERT_EQ(doc.records.size(), 3u);
  EXPECT_EQ(doc.records[0].line, 1);
  EXPECT_EQ(doc.records[1].line, 2);
  EXPECT_EQ(doc.records[2].line, 6);
}

TEST(Csv, UnclosedQuoteCostsOnlyItsOwnRow) {
  // Closed by nothing, or "closed" by the next row's opening quote: either way only row 2 is lost.
  for (std::string text : {"a,1\nb,\"oops,2\nc,3\nd,4\n", "a,1\nb,\"oops,2\nc,3\nd,\"4\"\n"}) {
    engine::csv::Document doc = engine::csv::Parse(text);
    EXPECT_EQ(CellsOf(doc), (std::vector<Cells>{{"a", "1"}, {"c", "3"}, {"d", "4"}})) << text;
    ASSERT_EQ(doc.problems.size(), 1u) << text;
    EXPECT_EQ(doc.problems[0].line, 2);
    EXPECT_NE(doc.problems[0].message.find("never closed"), std::string::npos);
    // The dropped row still counts as a line, so c keeps its place in the text.
    EXPECT_EQ(doc.records[1].line, 3);
  }
}

TEST(Csv, UnclosedQuoteAfterMultiLineFieldResumesAfterTheQuotesLine) {
  // The record starts on line 1, the bad quote opens on line 2: line 3 must be read again.
  engine::csv::Document doc = engine::csv::Parse("a,\"x\ny\",\"bad\nc,3\n");
  EXPECT_EQ(CellsOf(doc), (std::vector<Cells>{{"c", "3"}}));
  ASSERT_EQ(doc.problems.size(), 1u);
  EXPECT_EQ(doc.problems[0].line, 2);
}

TEST(Csv, TextAfterClosingQuoteIsKeptAndReported) {
  engine::csv::Document doc = engine::csv::Parse("k,ok\nk2,\"ab\"cd,e\n");
  EXPECT_EQ(CellsOf(doc), (std::vector<Cells>{{"k", "ok"}, {"k2", "abcd", "e"}}));
  ASSERT_EQ(doc.problems.size(), 1u);
  EXPECT_EQ(doc.problems[0].line, 2);
}

TEST(Csv, InvalidUtf8BecomesReplacementCharacterAndIsReportedOncePerLine) {
  engine::csv::Document doc = engine::csv::Parse("ok,\xC3\xA9\nbad,\xFF\xC3\n\xE2\x82\n");
  // Each bad byte gives one replacement character: the cut-off sequence E2 82 gives two, not one.
  // The line break after it still ends the row.
  EXPECT_EQ(CellsOf(doc), (std::vector<Cells>{
                              {"ok", "\xC3\xA9"}, {"bad", "\xEF\xBF\xBD\xEF\xBF\xBD"}, {"\xEF\xBF\xBD\xEF\xBF\xBD"}}));
  ASSERT_EQ(doc.problems.size(), 2u);
  EXPECT_EQ(doc.problems[0].line, 2);
  EXPECT_EQ(doc.problems[1].line, 3);
}

}  // namespace
