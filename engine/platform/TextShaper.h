#pragma once
// Text shaping: turns a paragraph of styled runs into lines of positioned glyphs, and either
// measures it or rasterises it into an RGBA picture. A backend implements ITextShaper (the SDL
// backend with HarfBuzz shaping, ICU bidirectional runs and line breaking, and per-script font
// fallback; the null backend with fixed advances). Measuring and rendering share one layout, so
// a measured size is exactly the size that is drawn.
//
// All lengths here are pixels of the picture; a caller that works in other units (an interface
// canvas) converts its sizes before asking and its results after.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/platform/Platform.h"

namespace engine {

struct TextStyle {
  float size = 36.0f;  // em size in pixels
  bool bold = false;
  bool italic = false;
  Color color = Color::white();
  bool operator==(const TextStyle&) const = default;
};

/// A piece of text in one style. UTF-8; "\n" ends a line.
struct TextRun {
  std::string text;
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

enum class TextAlign { Left, Center, Right };

struct ParagraphStyle {
  /// Lines longer than this wrap at the line-break opportunities of the text (words; at
  /// dictionary word ends in Chinese, Japanese and Thai, never inside a word); a single word
  /// longer than the width is split between characters. Zero or less: no wrapping.
  float wrapWidth = 0;
  /// Horizontal placement of each line within the widest line.
  TextAlign align = TextAlign::Left;
  /// Extra space between lines, pixels (may be negative).
  float lineSpacing = 0;
  /// BCP 47 language of the text ("ja", "zh-Hant", ...): picks the regional glyph forms of Han
  /// characters and the line-break rules. Empty: decided from the characters themselves.
  std::string language;
  /// Phrases a line never breaks inside (names, where the language puts no blank around them).
  std::vector<std::string> keepWhole;
  bool operator==(const ParagraphStyle&) const = default;
};

/// A stretch of a line shaped in one go (one style, font and direction).
struct TextPieceMetrics {
  float x = 0, width = 0;             // from the line's left edge
  size_t textBegin = 0, textEnd = 0;  // UTF-8 byte range in the runs' concatenated text
  bool rightToLeft = false;
};

struct TextLineMetrics {
  float x = 0;                           // left edge of the line's ink box within the text box
  float top = 0;                         // from the top of the text box, y down
  float baseline = 0;                    // from the top of the text box, y down
  float width = 0;                       // trailing blanks not counted
  float height = 0;                      // ascent + descent of the line
  size_t textBegin = 0, textEnd = 0;     // UTF-8 byte range in the runs' concatenated text
  std::vector<TextPieceMetrics> pieces;  // left to right as drawn
};

struct TextMetrics {
  float width = 0;   // the widest line
  float height = 0;  // all lines and the spacing between them
  std::vector<TextLineMetrics> lines;
  /// Some word did not fit `wrapWidth` and was split between characters.
  bool wordsSplit = false;
  /// Characters that no available font could draw (they show as empty boxes).
  int missingGlyphs = 0;
};

struct RenderedText {
  /// Straight (not premultiplied) alpha. Runs are drawn in their own colour.
  Bitmap image;
  /// Where the text box's top-left corner lies in the picture, pixels: glyphs that reach beyond
  /// the box (tall marks, italic overhang) get a margin instead of being cut.
  Vector2 origin;
  TextMetrics metrics;
};

class ITextShaper {
 public:
  virtual ~ITextShaper() = default;
  virtual TextMetrics Measure(std::span<const TextRun> runs, const ParagraphStyle& paragraph) = 0;
  virtual RenderedText Render(std::span<const TextRun> runs, const ParagraphStyle& paragraph) = 0;
};

namespace text {

/// A piece of a line that is never broken inside: its ink width, and the width of the blanks
/// that follow it (they vanish when a line ends after the piece).
struct BreakSegment {
  float width = 0;
  float trailing = 0;
};

struct LineSpan {
  size_t first = 0, last = 0;  // segments [first, last)
  float width = 0;             // without the last segment's trailing blanks
};

/// Greedy line filling shared by the shapers: a line takes segments while they fit `maxWidth`;
/// a segment that fits no line gets a line of its own. maxWidth <= 0: one line. An empty input
/// gives no lines.
std::vector<LineSpan> BreakLines(std::span<const BreakSegment> segments, float maxWidth);

/// Stacks a paragraph's lines, shared by the shapers: each line's `top` follows the one above
/// with the paragraph's spacing, its `baseline` (given from its own top) is made absolute, and
/// `x` places it within the widest line by the paragraph's alignment (centred lines on whole
/// pixels). Fills `out` with the lines' metrics, its width and its height. `Line` is a shaper's
/// line record with a `TextLineMetrics m`.
template <typename Line>
void StackLines(std::vector<Line>& lines, const ParagraphStyle& paragraph, TextMetrics& out) {
  float y = 0, widest = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) y += paragraph.lineSpacing;
    TextLineMetrics& m = lines[k].m;
    m.top = y;
    m.baseline += y;
    y += m.height;
    widest = std::max(widest, m.width);
  }
  for (Line& line : lines) {
    float slack = widest - line.m.width;
    line.m.x = paragraph.align == TextAlign::Center  ? std::floor(slack * 0.5f)
               : paragraph.align == TextAlign::Right ? slack
                                                     : 0;
    out.lines.push_back(line.m);
  }
  out.width = widest;
  out.height = y;
}

/// Decodes one code point at `pos` and advances it; malformed bytes read as U+FFFD, one byte each.
char32_t DecodeUtf8(std::string_view s, size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);

/// Characters that draw nothing and need no glyph: controls, joiners, direction marks,
/// variation selectors.
bool IsInvisible(char32_t cp);
bool IsBlank(char32_t cp);

/// Whether the first letter that has a direction of its own (Hebrew, Arabic... against Latin,
/// Cyrillic, Han...) runs from right to left: the paragraph's base direction, as the
/// bidirectional algorithm finds it. `skipTags` passes over <...> tags of rich text.
bool StartsRightToLeft(std::string_view utf8, bool skipTags = false);

}  // namespace text
}  // namespace engine
