/*
 * Lays out styled text with fixed character widths and paints a box per visible character. Measure
 * and Render share DoLayout, so their sizes agree. It splits the runs into hard lines, groups
 * characters into segments for BreakLines, builds glyphs and byte ranges for each resulting line,
 * and lets StackLines place the lines. Glyphs point at the styles inside the caller's runs, so a
 * layout must not outlive them.
 */
#include "backends/null/NullTextShaper.h"

#include <algorithm>
#include <cmath>

namespace engine::null {
namespace {

constexpr float kAscent = 0.8f, kDescent = 0.2f;

// Marks get no advance, so a base letter with a combining accent is as wide as the letter alone.
bool IsMark(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0591 && cp <= 0x05C7) || (cp >= 0x064B && cp <= 0x065F) ||
         cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E);
}

struct Glyph {
  char32_t cp;
  // Measured from the line's start; Render adds the line's own x.
  float x = 0, advance = 0;
  const TextStyle* style;
};

struct Line {
  std::vector<Glyph> glyphs;  // trailing blanks removed
  TextLineMetrics m;
};

struct Layout {
  std::vector<Line> lines;
  TextMetrics metrics;
};

struct Char {
  char32_t cp;
  const TextStyle* style;
  size_t byte, byteEnd;  // byte range in the concatenated text
  float advance;
};

Layout DoLayout(std::span<const TextRun> runs, const ParagraphStyle& para) {
  Layout out;
  static const TextStyle kDefault;
  // Split into hard lines first; each keeps the style in force for an empty line's height.
  std::vector<std::vector<Char>> hard(1);
  std::vector<const TextStyle*> hardStyle{runs.empty() ? &kDefault : &runs.front().style};
  std::vector<size_t> hardBegin{0};
  size_t offset = 0;
  for (const TextRun& r : runs) {
    size_t pos = 0;
    while (pos < r.text.size()) {
      size_t at = pos;
      char32_t cp = text::DecodeUtf8(r.text, pos);
      if (cp == '\n') {
        hard.emplace_back();
        hardStyle.push_back(&r.style);
        // Decoding has already moved past the newline, so for "ab\ncd" the second line begins at
        // byte 3.
        hardBegin.push_back(offset + pos);
        continue;
      }
      if (cp == '\t') cp = ' ';
      // The first character's style replaces that of the run holding the newline, which stays in
      // force only if the line is empty.
      if (hard.back().empty()) hardStyle.back() = &r.style;
      hard.back().push_back({cp, &r.style, offset + at, offset + pos, NullTextShaper::Advance(cp, r.style.size)});
    }
    offset += r.text.size();
  }
  // Text without a single byte gives no lines, whereas a lone newline goes on and gives two empty
  // ones.
  if (runs.empty() || offset == 0) return out;

  for (size_t h = 0; h < hard.size(); ++h) {
    const std::vector<Char>& chars = hard[h];
    // Segments: a word and the blanks after it; a wide character is a word of its own.
    std::vector<text::BreakSegment> segs;
    std::vector<std::pair<size_t, size_t>> ranges;  // chars [a, b) incl. trailing blanks
    size_t i = 0;
    while (i < chars.size()) {
      size_t a = i;
      float w = 0, t = 0;
      bool wide = NullTextShaper::IsWide(chars[i].cp);
      if (wide) {
        w += chars[i++].advance;
      } else {
        while (i < chars.size() && !text::IsBlank(chars[i].cp) && !NullTextShaper::IsWide(chars[i].cp))
          w += chars[i++].advance;
      }
      while (i < chars.size() && text::IsBlank(chars[i].cp)) t += chars[i++].advance;
      // A word longer than the box is cut between characters.
      if (para.wrapWidth > 0 && w > para.wrapWidth + 0.01f) {
        out.metrics.wordsSplit = true;
        size_t k = a;
        // Trailing blanks stay out of the cutting and go to the last piece. With wrap width 25 and
        // advances of 10, "abcdef " becomes "ab", "cd" and "ef", the last carrying the blank.
        size_t wordEnd = i;
        while (wordEnd > a && text::IsBlank(chars[wordEnd - 1].cp)) --wordEnd;
        while (k < wordEnd) {
          size_t s = k;
          // One character is taken whatever its width, so the loop advances even in a box narrower
          // than a character.
          float pw = chars[k++].advance;
          while (k < wordEnd && pw + chars[k].advance <= para.wrapWidth + 0.01f) pw += chars[k++].advance;
          bool last = k == wordEnd;
          segs.push_back({pw, last ? t : 0});
          ranges.push_back({s, last ? i : k});
        }
        continue;
      }
      segs.push_back({w, t});
      ranges.push_back({a, i});
    }
    auto spans = text::BreakLines(segs, para.wrapWidth);
    // An empty hard line has no segments but still needs a line to take up height.
    if (spans.empty()) spans.push_back({0, 0, 0});
    for (const text::LineSpan& span : spans) {
      Line line;
      size_t a = span.first < ranges.size() ? ranges[span.first].first : chars.size();
      size_t b = span.last > 0 && span.last <= ranges.size() ? ranges[span.last - 1].second : a;
      // Trailing blanks count for the line's byte range but not its width: "ab " at size 20 is 20
      // wide and covers 3 bytes.
      size_t inkEnd = b;
      while (inkEnd > a && text::IsBlank(chars[inkEnd - 1].cp)) --inkEnd;
      float x = 0, size = 0;
      for (size_t k = a; k < inkEnd; ++k) {
        line.glyphs.push_back({chars[k].cp, x, chars[k].advance, chars[k].style});
        // Styles are compared by address, so each run starts its own piece even if its style
        // equals the previous one.
        if (k == a || chars[k].style != chars[k - 1].style)
          line.m.pieces.push_back({x, 0, chars[k].byte, chars[k].byte, false});
        line.m.pieces.back().width += chars[k].advance;
        line.m.pieces.back().textEnd = chars[k].byteEnd;
        x += chars[k].advance;
        size = std::max(size, chars[k].style->size);
      }
      // No visible character set a size: a line of blanks uses its first blank's style, an empty
      // one the hard line's.
      if (size == 0) size = (a < chars.size() ? chars[a].style : hardStyle[h])->size;
      line.m.width = x;
      line.m.height = size * (kAscent + kDescent);
      line.m.baseline = size * kAscent;  // made absolute below
      line.m.textBegin = a < chars.size() ? chars[a].byte : hardBegin[h];
      line.m.textEnd = b > a ? chars[b - 1].byteEnd : line.m.textBegin;
      out.lines.push_back(std::move(line));
    }
  }

  // Runs after all lines are built; Render relies on the x and baseline it leaves in each line.
  text::StackLines(out.lines, para, out.metrics);
  return out;
}

}  // namespace

bool NullTextShaper::IsWide(char32_t cp) {
  // Half-width forms from U+FF61 lie outside these ranges and get half the font size.
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

float NullTextShaper::Advance(char32_t cp, float size) {
  if (text::IsInvisible(cp) || IsMark(cp)) return 0;
  return IsWide(cp) ? size : size * 0.5f;
}

TextMetrics NullTextShaper::Measure(std::span<const TextRun> runs, const ParagraphStyle& paragraph) {
  ++measureCount;
  return DoLayout(runs, paragraph).metrics;
}

RenderedText NullTextShaper::Render(std::span<const TextRun> runs, const ParagraphStyle& paragraph) {
  ++renderCount;
  // Laid out directly, so rendering does not raise measureCount.
  Layout layout = DoLayout(runs, paragraph);
  RenderedText out;
  out.metrics = layout.metrics;
  Bitmap& img = out.image;
  // Rounded up so that a fractional last column or row keeps its pixel.
  img.width = static_cast<int>(std::ceil(layout.metrics.width));
  img.height = static_cast<int>(std::ceil(layout.metrics.height));
  img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
  for (const Line& line : layout.lines) {
    for (const Glyph& g : line.glyphs) {
      if (g.advance <= 0 || text::IsBlank(g.cp)) continue;
      // One column is left free between boxes: at size 20, x 10 and baseline 16, the box fills
      // columns 10 to 18 and rows 2 to 15.
      int x0 = static_cast<int>(line.m.x + g.x), x1 = static_cast<int>(line.m.x + g.x + g.advance) - 1;
      int y1 = static_cast<int>(line.m.baseline);
      int y0 = static_cast<int>(line.m.baseline - g.style->size * 0.7f);
      // Very small text would otherwise end up with no columns at all.
      x1 = std::max(x1, x0 + 1);
      for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
          uint8_t* p = img.Pixel(x, y);
          p[0] = g.style->color.R8();
          p[1] = g.style->color.G8();
          p[2] = g.style->color.B8();
          p[3] = g.style->color.A8();
        }
    }
  }
  return out;
}

}  // namespace engine::null
