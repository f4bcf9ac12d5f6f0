/*
 * Fills lines from segment widths, converts between UTF-8 and code points, and sorts characters by
 * what they mean for layout. The functions keep no state between calls. StartsRightToLeft walks a
 * string with DecodeUtf8 and puts each code point to the two private letter tests until one
 * answers.
 */
#include "engine/platform/TextShaper.h"

namespace engine::text {

// With two segments 40 wide, a blank of 10 between them and maxWidth 85, 40 + 10 + 40 is over the
// limit, so two lines of 40 result; at 90 they share one line of width 90.
std::vector<LineSpan> BreakLines(std::span<const BreakSegment> segments, float maxWidth) {
  std::vector<LineSpan> lines;
  if (segments.empty()) return lines;
  // A hair of slack so a line measured to exactly the box width is not pushed over by rounding.
  const float limit = maxWidth + 0.01f;
  LineSpan line{0, 0, 0};
  float pendingTrailing = 0;  // blanks after the line's last segment, counted only if more follows
  for (size_t i = 0; i < segments.size(); ++i) {
    const BreakSegment& s = segments[i];
    // An empty line takes its segment whatever the width, so an oversized one leaves no empty line
    // before it.
    bool empty = line.last == line.first;
    if (!empty && maxWidth > 0 && line.width + pendingTrailing + s.width > limit) {
      lines.push_back(line);
      line = LineSpan{i, i, 0};
      pendingTrailing = 0;
      empty = true;
    }
    line.width += (empty ? 0 : pendingTrailing) + s.width;
    line.last = i + 1;
    pendingTrailing = s.trailing;
  }
  lines.push_back(line);
  return lines;
}

// pos must lie inside s, since the lead byte is read unchecked. A failure passes over one byte
// only, so a valid sequence that starts right after it is still found.
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = byte(pos);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || pos + extra >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = byte(pos + k);
    if ((cc & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, surrogates and values past U+10FFFF: C0 80 would give 0, below the
  // two-byte minimum 0x80.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsInvisible(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) ||
         (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF ||
         (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}

bool IsBlank(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

namespace {
bool IsRightToLeftLetter(char32_t cp) {
  return (cp >= 0x0590 && cp <= 0x08FF) || cp == 0x200F || (cp >= 0xFB1D && cp <= 0xFDFF) ||
         (cp >= 0xFE70 && cp <= 0xFEFE) || (cp >= 0x10800 && cp <= 0x10FFF) || (cp >= 0x1E800 && cp <= 0x1EFFF);
}

// Letters of the scripts that run left to right; digits, punctuation, symbols and marks lean on
// their neighbours and decide nothing.
bool IsLeftToRightLetter(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
  if (cp < 0x0590) return cp >= 0xC0 && cp != 0xD7 && cp != 0xF7 && (cp < 0x02B0 || cp >= 0x0370);
  if (cp == 0x200E) return true;
  if (cp >= 0x2000 && cp <= 0x2BFF) return false;  // punctuation, symbols, arrows, shapes
  if (cp >= 0x3000 && cp <= 0x303F) return false;  // CJK punctuation
  if (cp >= 0xFE00 && cp <= 0xFE6F) return false;  // selectors, half marks, small forms
  if (cp >= 0xFF00 && cp <= 0xFF20) return false;  // full-width punctuation and digits
  // U+FFFD, which malformed bytes decode to, falls in this range, so bad input decides no
  // direction.
  if (cp >= 0xFFF0) return false;
  return !IsRightToLeftLetter(cp);
}
}  // namespace

bool StartsRightToLeft(std::string_view s, bool skipTags) {
  for (size_t pos = 0; pos < s.size();) {
    if (skipTags && s[pos] == '<') {
      size_t close = s.find('>', pos);
      // Without a closing '>' the '<' is read as plain text, and the scan goes on behind it.
      if (close != std::string_view::npos) {
        pos = close + 1;
        continue;
      }
    }
    char32_t cp = DecodeUtf8(s, pos);
    if (IsRightToLeftLetter(cp)) return true;
    if (IsLeftToRightLetter(cp)) return false;
  }
  return false;
}

}  // namespace engine::text
