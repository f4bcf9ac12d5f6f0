// Line filling shared by the shapers, and the fixed-metric null shaper that layout tests use.
#include <gtest/gtest.h>

#include "backends/null/NullTextShaper.h"
#include "engine/platform/TextShaper.h"

using namespace engine;

namespace {

std::vector<std::pair<size_t, size_t>> Spans(std::vector<text::BreakSegment> segs, float width) {
  std::vector<std::pair<size_t, size_t>> out;
  for (const auto& l : text::BreakLines(segs, width)) out.push_back({l.first, l.last});
  return out;
}

TEST(BreakLines, FillsLinesGreedilyAndDropsTheBlanksWhereALineEnds) {
  // Words of 30 with a 10 blank after each: "aaa bbb ccc".
  std::vector<text::BreakSegment> words{{30, 10}, {30, 10}, {30, 0}};
  using V = std::vector<std::pair<size_t, size_t>>;
  EXPECT_EQ(Spans(words, 0), (V{{0, 3}}));    // no wrapping
  EXPECT_EQ(Spans(words, 110), (V{{0, 3}}));  // 30+10+30+10+30 fits exactly
  EXPECT_EQ(Spans(words, 109), (V{{0, 2}, {2, 3}}));
  EXPECT_EQ(Spans(words, 70), (V{{0, 2}, {2, 3}}));  // the trailing blank of "bbb " does not count
  EXPECT_EQ(Spans(words, 69), (V{{0, 1}, {1, 2}, {2, 3}}));
  EXPECT_EQ(Spans(words, 5), (V{{0, 1}, {1, 2}, {2, 3}}));  // too wide for any line: one per line
  EXPECT_TRUE(text::BreakLines({}, 50).empty());

  auto lines = text::BreakLines(words, 70);
  EXPECT_FLOAT_EQ(lines[0].width, 70);  // "aaa bbb" without the blank after it
  EXPECT_FLOAT_EQ(lines[1].width, 30);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  std::string s = "a\xC3\xA9\xE0\xB8\x81\xF0\x9F\x98\x80";  // a é ก 😀
  std::vector<char32_t> cps;
  for (size_t pos = 0; pos < s.size();) cps.push_back(text::DecodeUtf8(s, pos));
  EXPECT_EQ(cps, (std::vector<char32_t>{U'a', 0xE9, 0x0E01, 0x1F600}));
  std::string round;
  for (char32_t c : cps) text::AppendUtf8(round, c);
  EXPECT_EQ(round, s);

  for (const std::string& bad : {std::string("\xC3"), std::string("\xFF"), std::string("\xC0\xAF"),
                                 std::string("\xED\xA0\x80"), std::string("\xE0\xB8")}) {
    size_t pos = 0;
    EXPECT_EQ(text::DecodeUtf8(bad, pos), 0xFFFDu);
    EXPECT_EQ(pos, 1u) << "one byte consumed per malformed byte";
  }
}

class NullShaper : public ::testing::Test {
 protected:
  null::NullTextShaper shaper;
  TextMetrics Measure(const std::string& s, float wrap = 0, float size = 20, TextAlign align = TextAlign::Left) {
    TextStyle st;
    st.size = size;
    std::vector<TextRun> runs{{s, st}};
    ParagraphStyle p;
    p.wrapWidth = wrap;
    p.align = align;
    return shaper.Measure(runs, p);
  }
};

TEST_F(NullShaper, MetricsAreFixedPerCharacter) {
  struct Case {
    const char* text;
    float width;
  } cases[] = {
      {"Hello", 50},      // 10 per character at size 20
      {"Hello ", 50},     // trailing blanks are not counted
      {"日本", 40},       // wide characters take the full size
      {"e\xCC\x81", 10},  // a combining mark has no advance
  };
  for (const Case& c : cases) {
    TextMetrics m = Measure(c.text);
    EXPECT_FLOAT_EQ(m.width, c.width) << c.text;
    EXPECT_FLOAT_EQ(m.height, 20) << c.text;
  }
  EXPECT_FLOAT_EQ(Measure("").height, 0);
}

TEST_F(NullShaper, WrapsAtBlanksAndAroundWideCharactersAndSplitsOverlongWords) {
  TextMetrics m = Measure("aaa bbb ccc", 70);
  ASSERT_EQ(m.lines.size(), 2u);
  EXPECT_FLOAT_EQ(m.lines[0].width, 70);
  EXPECT_EQ(m.lines[0].textBegin, 0u);
  EXPECT_EQ(m.lines[1].textBegin, 8u);
  EXPECT_FLOAT_EQ(m.lines[1].top, 20);
  EXPECT_FLOAT_EQ(m.lines[1].baseline, 36);
  EXPECT_FALSE(m.wordsSplit);

  EXPECT_EQ(Measure("日本語です", 45).lines.size(), 3u);

  m = Measure("abcdefghij", 45);  // 100 wide, box 45: cut after four characters each time
  EXPECT_TRUE(m.wordsSplit);
  ASSERT_EQ(m.lines.size(), 3u);
  EXPECT_FLOAT_EQ(m.lines[0].width, 40);
  EXPECT_FLOAT_EQ(m.lines[2].width, 20);
}

TEST_F(NullShaper, LineBreaksAlignmentAndSpacing) {
  TextMetrics m = Measure("ab\n\nabcd", 0, 20, TextAlign::Center);
  ASSERT_EQ(m.lines.size(), 3u);  // the empty middle line keeps its height
  EXPECT_FLOAT_EQ(m.height, 60);
  EXPECT_FLOAT_EQ(m.width, 40);
  EXPECT_FLOAT_EQ(m.lines[0].x, 10);
  EXPECT_FLOAT_EQ(m.lines[2].x, 0);
  EXPECT_FLOAT_EQ(Measure("ab\nabcd", 0, 20, TextAlign::Right).lines[0].x, 20);

  TextStyle st;
  st.size = 20;
  std::vector<TextRun> runs{{"a\nb", st}};
  ParagraphStyle p;
  p.lineSpacing = 5;
  EXPECT_FLOAT_EQ(shaper.Measure(runs, p).height, 45);
}

TEST_F(NullShaper, RenderDrawsABoxPerCharacterInItsRunsColour) {
  TextStyle red;
  red.size = 20;
  red.color = Color::red();
  TextStyle blue = red;
  blue.color = Color::blue();
  std::vector<TextRun> runs{{"a ", red}, {"b", blue}};
  RenderedText r = shaper.Render(runs, {});
  ASSERT_EQ(r.image.width, 30);
  ASSERT_EQ(r.image.height, 20);
  EXPECT_EQ(r.image.Pixel(5, 10)[0], 255);   // inside "a"
  EXPECT_EQ(r.image.Pixel(15, 10)[3], 0);    // the blank
  EXPECT_EQ(r.image.Pixel(25, 10)[2], 255);  // inside "b"
  ASSERT_EQ(r.metrics.lines.size(), 1u);
  ASSERT_EQ(r.metrics.lines[0].pieces.size(), 2u);
  EXPECT_EQ(r.metrics.lines[0].pieces[1].textBegin, 2u);
}

}  // namespace
