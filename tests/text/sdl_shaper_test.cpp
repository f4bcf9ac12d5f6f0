// The SDL shaper on Debian's Noto fonts: coverage of every table language, bidirectional order,
// line breaking in scripts without spaces, one baseline for mixed runs, and font fallback.
#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "backends/sdl/TextFonts.h"
#include "backends/sdl/TextShaperSdl.h"
#include "engine/core/Log.h"
#include "engine/localization/Language.h"
#include "tests/support/TestWorld.h"
#include "tests/text/LanguageSamples.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

sdl::SdlTextShaper& Shared() {
  static sdl::SdlTextShaper shaper;
  return shaper;
}

std::vector<TextRun> Runs(const std::string& s, float size = 24) {
  TextStyle st;
  st.size = size;
  st.color = Color::black();
  return {{s, st}};
}

ParagraphStyle Para(const std::string& language = "", float wrap = 0) {
  ParagraphStyle p;
  p.language = language;
  p.wrapWidth = wrap;
  return p;
}

// The text of each piece of a line, left to right as drawn.
std::vector<std::string> PieceTexts(const std::string& s, const TextLineMetrics& line) {
  std::vector<std::string> out;
  for (const TextPieceMetrics& p : line.pieces) out.push_back(s.substr(p.textBegin, p.textEnd - p.textBegin));
  return out;
}

TEST(SdlShaper, EveryTableLanguageHasAFontForEveryCharacter) {
  ASSERT_EQ(std::size(text_samples::kSamples), static_cast<size_t>(kLanguageCount));
  for (size_t i = 0; i < std::size(text_samples::kSamples); ++i) {
    const auto& sample = text_samples::kSamples[i];
    EXPECT_EQ(sample.language, kLanguageNames[i]);
    LogCapture log;
    TextMetrics m = Shared().Measure(Runs(sample.text), Para(std::string(LanguageTag(static_cast<Language>(i)))));
    EXPECT_EQ(m.missingGlyphs, 0) << sample.language;
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0) << sample.language;
    EXPECT_EQ(m.lines.size(), 1u) << sample.language;
    EXPECT_GT(m.width, 100) << sample.language;
  }
}

TEST(SdlShaper, MeasuringAndDrawingAgree) {
  for (const char* s : {text_samples::kSamples[0].text, text_samples::kSamples[26].text, text_samples::kLongThai,
                        text_samples::kLongGerman}) {
    for (float wrap : {0.0f, 260.0f}) {
      TextMetrics m = Shared().Measure(Runs(s), Para("", wrap));
      RenderedText r = Shared().Render(Runs(s), Para("", wrap));
      EXPECT_EQ(m.width, r.metrics.width) << s;
      EXPECT_EQ(m.height, r.metrics.height) << s;
      ASSERT_EQ(m.lines.size(), r.metrics.lines.size()) << s;
      // The text box lies inside the picture.
      EXPECT_GE(r.image.width, r.origin.x + m.width - 0.5f) << s;
      EXPECT_GE(r.image.height, r.origin.y + m.height - 0.5f) << s;
    }
  }
}

TEST(SdlShaper, RightToLeftTextKeepsNumbersLeftToRight) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;  // left to right
  } cases[] = {
      // Hebrew paragraph: the number stays "123" and goes to the left of the word before it.
      {"שלום 123", {"123", "שלום "}},
      // Latin paragraph with a Hebrew word inside.
      {"abc אבג def", {"abc ", "אבג", " def"}},
      // Arabic paragraph with Arabic-Indic and European digits.
      {"بقي ٣ من 10", {"10", " من ", "٣", "بقي "}},
  };
  for (const Case& c : cases) {
    TextMetrics m = Shared().Measure(Runs(c.text), Para());
    ASSERT_EQ(m.lines.size(), 1u) << c.text;
    std::vector<std::string> got = PieceTexts(c.text, m.lines[0]);
    // Blanks between pieces may join either neighbour; compare without them.
    auto trim = [](std::vector<std::string> v) {
      for (auto& s : v) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        while (!s.empty() && s.front() == ' ') s.erase(s.begin());
      }
      v.erase(std::remove(v.begin(), v.end(), std::string()), v.end());
      return v;
    };
    EXPECT_EQ(trim(got), trim(c.pieces)) << c.text;
    for (size_t i = 1; i < m.lines[0].pieces.size(); ++i)
      EXPECT_FLOAT_EQ(m.lines[0].pieces[i].x, m.lines[0].pieces[i - 1].x + m.lines[0].pieces[i - 1].width);
  }
}

// Where a line may end in scripts that do not separate words, and how long words are cut.
TEST(SdlShaper, LinesBreakAtWordsInThaiAndBetweenCharactersInJapanese) {
  auto lineTexts = [](const std::string& s, const TextMetrics& m) {
    std::vector<std::string> out;
    for (const auto& l : m.lines) out.push_back(s.substr(l.textBegin, l.textEnd - l.textBegin));
    return out;
  };
  const std::string thai = text_samples::kLongThai;
  TextMetrics m = Shared().Measure(Runs(thai), Para("th", 300));
  EXPECT_GE(m.lines.size(), 4u);
  EXPECT_FALSE(m.wordsSplit);
  std::string joined;
  for (const std::string& l : lineTexts(thai, m)) {
    joined += l;
    size_t pos = 0;
    char32_t first = text::DecodeUtf8(l, pos);
    // A line never starts with a vowel or tone mark that belongs to the previous letter.
    EXPECT_NE(u_charType(static_cast<UChar32>(first)), U_NON_SPACING_MARK) << l;
  }
  EXPECT_EQ(joined, thai);
  for (const auto& l : m.lines) EXPECT_LE(l.width, 300) << "Thai";

  const std::string ja = "日本語のテキストは、単語の間にスペースを入れずに書かれます。漢字とかなの間で改行できます。";
  m = Shared().Measure(Runs(ja), Para("ja", 200));
  EXPECT_GE(m.lines.size(), 4u);
  for (const std::string& l : lineTexts(ja, m)) {
    EXPECT_NE(l.rfind("、", 0), 0u) << "a line starts with a comma: " << l;
    EXPECT_NE(l.rfind("。", 0), 0u) << "a line starts with a full stop: " << l;
  }

  const std::string de = text_samples::kLongGerman;
  m = Shared().Measure(Runs(de), Para("de", 300));
  EXPECT_TRUE(m.wordsSplit);  // the compound noun is wider than the box
  joined.clear();
  for (const std::string& l : lineTexts(de, m)) joined += l;
  EXPECT_EQ(joined, de);
  for (const auto& l : m.lines) EXPECT_LE(l.width, 300) << "German";
}

TEST(SdlShaper, ChineseAndJapaneseLinesNeverBreakInsideANameOrAWord) {
  // Lines of the game's dialogues, each with the names and the words that must stay whole; every
  // width from the widest of them to the whole line is tried.
  struct Case {
    const char* language;
    std::string line;
    std::vector<std::string> whole;
  } cases[] = {
      {"ja", "こんにちは、わたし キンドラル！ はっぱが おちてくるよ。", {"キンドラル", "こんにちは"}},
      {"ja", "ピピッ！ こんにちは、ぼく トルベックス！", {"トルベックス", "こんにちは"}},
      // A word keeps the particle after it: "おはな|で" would end a line inside the phrase.
      {"ja", "ピピッ！ のはらは おはなで いっぱい。", {"のはらは", "おはなで", "いっぱい"}},
      {"ja", "うーん、こんにちは。 おれは グルンベック。", {"グルンベック", "こんにちは"}},
      {"zh-Hans", "嘀嘀！你好，我是托维克斯！", {"托维克斯", "你好"}},
      {"zh-Hans", "你好，我是金德拉！树叶飘落了。", {"金德拉", "你好", "树叶"}},
      {"zh-Hans", "啊嗬！我是佩拉姆。我们潜水吧！", {"佩拉姆", "我们", "潜水"}},
      {"zh-Hant", "呼！我是維爾洛。我們在太空裡！", {"維爾洛", "我們", "太空"}},
      {"zh-Hant", "嗯，你好。我是格倫貝克。", {"格倫貝克", "你好"}},
  };
  const std::vector<std::string> names = {"キンドラル", "トルベックス", "グルンベック", "托维克斯",
                                          "金德拉",     "佩拉姆",       "維爾洛",       "格倫貝克"};
  for (const Case& c : cases) {
    ParagraphStyle p = Para(c.language);
    p.keepWhole = names;
    float widest = 0;
    for (const std::string& w : c.whole) widest = std::max(widest, Shared().Measure(Runs(w), p).width);
    const float full = Shared().Measure(Runs(c.line), p).width;
    int wrapped = 0;
    for (float width = std::ceil(widest); width < full; width += 4) {
      p.wrapWidth = width;
      TextMetrics m = Shared().Measure(Runs(c.line), p);
      ASSERT_FALSE(m.lines.empty());
      // A run wider than the box (a word with the stop that may not begin a line) is cut
      // between characters as a last resort; such widths say nothing about the breaks.
      if (m.wordsSplit) continue;
      ++wrapped;
      for (size_t k = 1; k < m.lines.size(); ++k) {
        size_t cut = m.lines[k].textBegin;
        for (const std::string& w : c.whole)
          for (size_t at = c.line.find(w); at != std::string::npos; at = c.line.find(w, at + 1))
            EXPECT_FALSE(cut > at && cut < at + w.size())
                << "'" << w << "' broken at " << width << " px: " << c.line.substr(0, cut) << " | "
                << c.line.substr(cut);
      }
    }
    EXPECT_GT(wrapped, 5) << c.line;
  }
}

// The lowest ink row within the columns of each piece of the single line.
std::vector<int> InkBottoms(const RenderedText& r) {
  std::vector<int> out;
  for (const TextPieceMetrics& p : r.metrics.lines[0].pieces) {
    int bottom = -1;
    int x0 = static_cast<int>(r.origin.x + r.metrics.lines[0].x + p.x);
    for (int x = x0; x < x0 + static_cast<int>(p.width) && x < r.image.width; ++x)
      for (int y = 0; y < r.image.height; ++y)
        if (r.image.Pixel(x, y)[3] > 128) bottom = std::max(bottom, y);
    out.push_back(bottom);
  }
  return out;
}

TEST(SdlShaper, RunsOfDifferentSizesAndFontsShareOneBaseline) {
  TextStyle small, big;
  small.size = 20;
  big.size = 48;
  big.bold = true;
  std::vector<TextRun> runs{{"Hxz", small}, {"HEL", big}, {"ה", small}, {"Hx", small}};
  RenderedText r = Shared().Render(runs, Para());
  ASSERT_EQ(r.metrics.lines.size(), 1u);
  ASSERT_EQ(r.metrics.lines[0].pieces.size(), 4u);
  std::vector<int> bottoms = InkBottoms(r);
  for (size_t i = 1; i < bottoms.size(); ++i) EXPECT_NEAR(bottoms[i], bottoms[0], 1) << "piece " << i;
  // The line is as tall as its largest run needs.
  EXPECT_GT(r.metrics.height, 48);
}

class FontFolders : public ::testing::Test {
 protected:
  std::string dir = testing_support::ScratchDir(std::string("text-fonts-") +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void Link(const std::string& target, const std::string& name) {
    std::error_code ec;
    fs::create_symlink(target, fs::path(dir) / name, ec);
    ASSERT_FALSE(ec) << ec.message();
  }
  static std::string SystemFont(const std::string& name) { return Shared().fonts().Locate(name); }
};

TEST_F(FontFolders, AMissingMainFontIsNamedAndAnyOtherFontStandsIn) {
  std::string dejavu = SystemFont("DejaVuSans.ttf");
  if (dejavu.empty()) GTEST_SKIP() << "DejaVuSans.ttf not installed";
  Link(dejavu, "SomeFont.ttf");
  LogCapture log;
  sdl::SdlTextShaper shaper({{dir}, false});
  EXPECT_TRUE(shaper.ok());
  EXPECT_TRUE(log.Contains("font file NotoSans-Regular.ttf not found", LogLevel::Error));
  EXPECT_TRUE(log.Contains("falling back to " + dir + "/SomeFont.ttf", LogLevel::Error));
  EXPECT_GT(shaper.Measure(Runs("Hello"), Para()).width, 30);
}

TEST_F(FontFolders, NoFontAtAllDrawsNothingAndSaysSo) {
  LogCapture log;
  sdl::SdlTextShaper shaper({{dir}, false});
  EXPECT_FALSE(shaper.ok());
  EXPECT_TRUE(log.Contains("text cannot be drawn", LogLevel::Error));
  EXPECT_EQ(shaper.Measure(Runs("Hello"), Para()).width, 0);
  RenderedText r = shaper.Render(Runs("Hello"), Para());
  EXPECT_EQ(r.image.width * r.image.height, 0);
}

TEST_F(FontFolders, TheContentFolderComesFirstAndAMissingScriptFontIsReported) {
  std::string sans = SystemFont("NotoSans-Regular.ttf");
  ASSERT_FALSE(sans.empty());
  Link(sans, "NotoSans-Regular.ttf");
  sdl::SdlTextShaper shaper({{dir}, false});
  ASSERT_TRUE(shaper.ok());
  EXPECT_EQ(shaper.fonts().face(shaper.fonts().primaryFace()).path, dir + "/NotoSans-Regular.ttf");
  LogCapture log;
  TextMetrics m = shaper.Measure(Runs("ไทย"), Para());
  EXPECT_EQ(m.missingGlyphs, 3);
  EXPECT_TRUE(log.Contains("font file NotoSansThai-Regular.ttf not found", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("no font has a glyph for U+0E44", LogLevel::Warning));
  // Said once, not on every layout.
  shaper.Measure(Runs("ไทย"), Para());
  EXPECT_EQ(log.Count("NotoSansThai-Regular.ttf"), 1);
}

}  // namespace
