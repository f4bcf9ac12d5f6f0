/*
 * Lays out styled text runs as wrapped, bidirectionally ordered lines, and either measures them or
 * paints them into an RGBA bitmap. Lay joins the runs into one UTF-16 string, cuts it at line ends
 * and hands each paragraph to LayParagraph, which goes from scripts and levels to items, break
 * segments, lines and finally pieces. Measure keeps just the metrics; Render makes the same
 * layout, then draws and blends its pieces. Positions are UTF-16 offsets inside and become UTF-8
 * byte offsets in the line metrics. The ICU objects, their iterators and the font cache are reused
 * by successive layouts, so a shaper can work on one layout at a time.
 */
#include "backends/sdl/TextShaperSdl.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uloc.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>

#include "backends/sdl/TextFonts.h"
#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

// Pictures larger than this on a side are cut (a texture that size is already unusual).
constexpr int kMaxImageSide = 8192;

// Counts the times ICU's data changed; a shaper whose break iterators are older makes them again
// (an iterator keeps the break engines it found when it was opened).
std::atomic<int> breakData{0};

// The runs' text as UTF-16 (what ICU works on), with the run and the UTF-8 byte offset of every
// unit, so results can be reported in the caller's terms.
struct Source {
  std::u16string u;
  std::vector<int> run;      // per unit
  // The extra entry lets the exclusive end of a range be looked up like its beginning, even at the
  // end of the text.
  std::vector<size_t> byte;  // per unit, plus one past the end
};

// Byte offsets run on across runs as if their texts were joined: "ab" and "c" give run {0, 0, 1}
// and byte {0, 1, 2, 3}.
Source BuildSource(std::span<const TextRun> runs) {
  Source s;
  size_t offset = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string& t = runs[r].text;
    size_t pos = 0;
    while (pos < t.size()) {
      size_t at = pos;
      char32_t cp = text::DecodeUtf8(t, pos);
      if (cp == '\t') cp = ' ';
      // Controls draw as boxes in most fonts; line ends are the only ones that mean something.
      bool lineEnd = cp == '\n' || cp == 0x2028 || cp == 0x2029 || cp == 0x85;
      // A dropped control leaves a gap in the byte offsets, not a shift: "a", U+0001, "b" gives
      // two units with bytes {0, 2, 3}. A carriage return goes here too, so CR LF counts as one
      // line end.
      if (!lineEnd && (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))) continue;
      auto push = [&](char16_t unit) {
        s.u.push_back(unit);
        s.run.push_back(static_cast<int>(r));
        s.byte.push_back(offset + at);
      };
      // Both halves of a surrogate pair carry the same run and byte offset. U+1F600 less 0x10000
      // is 0xF600, which gives 0xD83D and 0xDE00.
      if (cp >= 0x10000) {
        push(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        push(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
      } else {
        push(static_cast<char16_t>(cp));
      }
    }
    offset += t.size();
  }
  s.byte.push_back(offset);
  return s;
}

// Must accept the same characters that BuildSource keeps as line ends; a control listed only here
// would be dropped before it could end a paragraph.
bool IsLineEnd(char32_t cp) { return cp == '\n' || cp == 0x2028 || cp == 0x2029 || cp == 0x85; }

// Either half of a surrogate pair yields the whole code point, so callers may step unit by unit.
// The index must lie inside the string.
char32_t At(const std::u16string& u, int32_t i) {
  UChar32 c;
  U16_GET(u.data(), 0, i, static_cast<int32_t>(u.size()), c);
  return static_cast<char32_t>(c);
}

std::string ToUtf8(const char16_t* s, int32_t len) {
  std::string out;
  int32_t need = 0;
  UErrorCode err = U_ZERO_ERROR;
  // Called without a buffer just to learn the length. ICU reports that as an overflow error, so
  // err has to be reset, or the second call would return at once.
  u_strToUTF8(nullptr, 0, &need, reinterpret_cast<const UChar*>(s), len, &err);
  out.resize(static_cast<size_t>(need));
  err = U_ZERO_ERROR;
  u_strToUTF8(out.data(), need, nullptr, reinterpret_cast<const UChar*>(s), len, &err);
  return out;
}

// A stretch of one paragraph with one run, embedding level, face and script.
struct Item {
  // Items follow each other without gaps and cover the paragraph in logical order; the binary
  // searches by end depend on that.
  int32_t begin, end;
  int run;
  UBiDiLevel level;
  int face;
  UScriptCode script;
};

// The part of an item that falls within one visual run of one line, which makes it the unit that
// is shaped, measured and drawn. x counts from the line's left edge.
struct Piece {
  int32_t begin, end;  // UTF-16 range, logical order
  int run;
  int face;
  UScriptCode script;
  bool rtl;
  int px;
  int x = 0, width = 0;
};

// m.pieces is filled in the same order as pieces, with byte offsets in place of UTF-16 ones.
struct Line {
  std::vector<Piece> pieces;  // visual order, left to right
  TextLineMetrics m;
};

struct Layout {
  Source src;
  std::vector<Line> lines;
  TextMetrics metrics;
};

CjkRegion RegionFor(const std::string& language, const std::u16string& u) {
  std::string lang = language;
  for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto starts = [&](const char* p) { return lang.rfind(p, 0) == 0; };
  if (starts("ja")) return CjkRegion::Japanese;
  if (starts("ko")) return CjkRegion::Korean;
  if (starts("zh")) {
    // Tested before the script subtag, so that zh-Hant-HK takes the Hong Kong forms and not the
    // general traditional ones.
    if (lang.find("hk") != std::string::npos || lang.find("mo") != std::string::npos) return CjkRegion::HongKong;
    if (lang.find("hant") != std::string::npos || lang.find("tw") != std::string::npos)
      return CjkRegion::TraditionalChinese;
    return CjkRegion::SimplifiedChinese;
  }
  // No language given: kana only occur in Japanese, Hangul only in Korean.
  for (char16_t c : u) {
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return CjkRegion::Japanese;
    if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F))
      return CjkRegion::Korean;
  }
  return CjkRegion::SimplifiedChinese;
}

}  // namespace

struct SdlTextShaper::Impl {
  FontLibrary& fonts;
  // ICU keeps a pointer to the text given to para, and lineBidi in turn refers to para. The source
  // string must therefore stay unchanged while a paragraph is laid out, and lineBidi is closed
  // first.
  UBiDi* para = nullptr;
  UBiDi* lineBidi = nullptr;
  // Keyed by language tag alone, so each iterator type needs its own map.
  std::map<std::string, UBreakIterator*> lineBreakers, charBreakers, wordBreakers;
  int breakersData = breakData.load();
  // Limits the log to one warning per character for the life of the shaper; the missingGlyphs
  // metric still counts each occurrence.
  std::set<char32_t> reportedMissing;

  explicit Impl(FontLibrary& f) : fonts(f) {
    para = ubidi_open();
    lineBidi = ubidi_open();
  }
  ~Impl() {
    CloseBreakers();
    ubidi_close(lineBidi);
    ubidi_close(para);
  }

  void CloseBreakers() {
    for (auto* cache : {&lineBreakers, &charBreakers, &wordBreakers}) {
      for (auto& [k, b] : *cache) ubrk_close(b);
      cache->clear();
    }
  }

  // The iterator returned is shared, so a caller must set its text before use, and that discards
  // the previous position. A null from a failed opening is cached as well, which keeps the warning
  // from repeating for each paragraph.
  UBreakIterator* Breaker(std::map<std::string, UBreakIterator*>& cache, UBreakIteratorType type,
                          const std::string& language) {
    auto it = cache.find(language);
    if (it != cache.end()) return it->second;
    char locale[ULOC_FULLNAME_CAPACITY] = "";
    if (!language.empty()) {
      UErrorCode err = U_ZERO_ERROR;
      // Japanese lines break between phrases (a word with the particles that follow it), not
      // between any two kana.
      std::string tag = language;
      if (type == UBRK_LINE && (tag == "ja" || tag.starts_with("ja-"))) tag += "-u-lw-phrase";
      uloc_forLanguageTag(tag.c_str(), locale, sizeof locale, nullptr, &err);
      // A tag ICU cannot parse falls back to the empty locale, the root rules, so text still
      // wraps.
      if (U_FAILURE(err)) locale[0] = 0;
    }
    UErrorCode err = U_ZERO_ERROR;
    UBreakIterator* bi = ubrk_open(type, locale, nullptr, 0, &err);
    if (U_FAILURE(err)) {
      Log::Warning(std::string("Text: ICU break iterator unavailable: ") + u_errorName(err));
      bi = nullptr;
    }
    cache.emplace(language, bi);
    return bi;
  }

  // Direction and script are settings of the cached font, shared by all text in that face and
  // size, so they are set anew before each measuring or drawing. Both go through here so that a
  // piece is drawn as it was measured.
  TTF_Font* Prepare(int face, int px, UScriptCode script, bool rtl) {
    TTF_Font* font = fonts.Get(face, px);
    if (!font) return nullptr;
    TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    const char* tag = uscript_getShortName(script);
    // SDL_ttf takes the four-letter script code, such as "Arab".
    if (tag && std::string_view(tag).size() == 4) TTF_SetFontScriptName(font, tag);
    return font;
  }

  // The range is shaped as one string because kerning, ligatures and joined letters make its width
  // differ from the sum of its characters. An empty range, a font that cannot be opened or a
  // failed shaping counts as 0.
  int ShapeWidth(const Source& src, int32_t a, int32_t b, int face, int px, UScriptCode script, bool rtl) {
    if (b <= a) return 0;
    TTF_Font* font = Prepare(face, px, script, rtl);
    if (!font) return 0;
    std::string utf8 = ToUtf8(src.u.data() + a, b - a);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  // Rounds to the nearest pixel but never below 1: 15.5 gives 16 and 0.2 gives 1.
  static int PixelSize(const TextRun& r) { return std::max(1, static_cast<int>(std::lround(r.style.size))); }

  // Width of [a, b) shaped item by item (the items overlapping it, in logical order).
  int MeasureRange(std::span<const TextRun> runs, const Source& src, const std::vector<Item>& items, int32_t a,
                   int32_t b) {
    int w = 0;
    // Finds the first item that ends after a. With items [0, 4) and [4, 9) and a = 4, that is the
    // second one.
    auto it = std::upper_bound(items.begin(), items.end(), a, [](int32_t v, const Item& i) { return v < i.end; });
    for (; it != items.end() && it->begin < b; ++it) {
      int32_t s = std::max(a, it->begin), e = std::min(b, it->end);
      // Odd embedding levels run right to left.
      w += ShapeWidth(src, s, e, it->face, PixelSize(runs[static_cast<size_t>(it->run)]), it->script, it->level & 1);
    }
    return w;
  }

  bool IsSkippable(char32_t cp) { return text::IsBlank(cp) || text::IsInvisible(cp); }

  // ICU's line rules let Chinese and Japanese break between any two ideographs or kana, which cuts
  // words (and names) in two; there a break must also be an end of a word of the dictionary. A
  // phrase of the paragraph's keepWhole list is never broken inside. The paragraph's end stays.
  template <typename Cps>
  void KeepWordsWhole(const ParagraphStyle& p, const std::u16string& u, int32_t ps, int32_t pe, const Cps& cps,
                      std::vector<int32_t>& bounds) {
    bool cjk = std::any_of(cps.begin(), cps.end(), [](const auto& c) {
      return c.script == USCRIPT_HAN || c.script == USCRIPT_HIRAGANA || c.script == USCRIPT_KATAKANA;
    });
    const int32_t len = pe - ps;
    if (cjk)
      if (UBreakIterator* wb = Breaker(wordBreakers, UBRK_WORD, p.language)) {
        UErrorCode err = U_ZERO_ERROR;
        ubrk_setText(wb, reinterpret_cast<const UChar*>(u.data() + ps), len, &err);
        // The iterator was given only the paragraph, so positions are shifted by ps. The test b <
        // pe keeps the final bound whatever the dictionary says.
        if (U_SUCCESS(err)) std::erase_if(bounds, [&](int32_t b) { return b < pe && !ubrk_isBoundary(wb, b - ps); });
      }
    for (const std::string& phrase : p.keepWhole) {
      // UTF-16 never takes more units than UTF-8 takes bytes, so this buffer is large enough. A
      // phrase under two units has no inside to protect.
      std::u16string w(phrase.size(), u'\0');
      int32_t wlen = 0;
      UErrorCode err = U_ZERO_ERROR;
      u_strFromUTF8(reinterpret_cast<UChar*>(w.data()), static_cast<int32_t>(w.size()), &wlen, phrase.data(),
                    static_cast<int32_t>(phrase.size()), &err);
      if (U_FAILURE(err) || wlen < 2) continue;
      w.resize(static_cast<size_t>(wlen));
      for (size_t at = u.find(w, static_cast<size_t>(ps));
           at != std::u16string::npos && at + w.size() <= static_cast<size_t>(pe); at = u.find(w, at + 1)) {
        auto a = static_cast<int32_t>(at), e = a + wlen;
        // Only bounds strictly inside go: a phrase of four units at 3 loses 4, 5 and 6 but keeps 3
        // and 7. The search resumes one unit later, so overlapping occurrences are handled too.
        std::erase_if(bounds, [&](int32_t b) { return b > a && b < e; });
      }
    }
  }

  // Appends the lines of [ps, pe), which must not contain a line end. emptyRun supplies the text
  // size when the range is empty.
  void LayParagraph(std::span<const TextRun> runs, const ParagraphStyle& p, Layout& out, int32_t ps, int32_t pe,
                    int emptyRun, CjkRegion region) {
    const Source& src = out.src;
    const std::u16string& u = src.u;
    const int32_t len = pe - ps;
    // An empty paragraph still gets a line with the height of its run's size, otherwise blank
    // lines would collapse. SDL_ttf reports descent as a negative number, hence the sign change.
    if (len == 0) {
      Line line;
      int px = PixelSize(runs[static_cast<size_t>(emptyRun)]);
      TTF_Font* f = fonts.Get(fonts.primaryFace(), px);
      int asc = f ? TTF_FontAscent(f) : px, desc = f ? -TTF_FontDescent(f) : 0;
      line.m.height = static_cast<float>(asc + desc);
      line.m.baseline = static_cast<float>(asc);
      line.m.textBegin = line.m.textEnd = src.byte[static_cast<size_t>(ps)];
      out.lines.push_back(std::move(line));
      return;
    }

    // 1. Scripts, resolved for common and inherited characters from their neighbours.
    struct Cp {
      int32_t at;
      char32_t cp;
      UScriptCode script;
    };
    std::vector<Cp> cps;
    for (int32_t i = ps; i < pe;) {
      int32_t at = i;
      UChar32 c;
      U16_NEXT(u.data(), i, pe, c);
      UErrorCode err = U_ZERO_ERROR;
      UScriptCode sc = uscript_getScript(c, &err);
      if (U_FAILURE(err)) sc = USCRIPT_COMMON;
      cps.push_back({at, static_cast<char32_t>(c), sc});
    }
    // The first pass passes a script forward, so a space or accent joins what precedes it. Leading
    // common characters stay common, and the backward pass gives them the script that follows: in
    // a digit followed by Hebrew letters, the digit becomes Hebrew. Text with no script of its own
    // ends up Latin.
    UScriptCode last = USCRIPT_COMMON;
    for (Cp& c : cps) {
      if (c.script == USCRIPT_COMMON || c.script == USCRIPT_INHERITED) c.script = last;
      else last = c.script;
    }
    UScriptCode next = USCRIPT_LATIN;
    for (auto it = cps.rbegin(); it != cps.rend(); ++it) {
      if (it->script == USCRIPT_COMMON) it->script = next;
      else next = it->script;
    }

    // 2. Levels.
    UErrorCode err = U_ZERO_ERROR;
    // The base direction comes from the first strongly directional character, left to right if
    // there is none.
    ubidi_setPara(para, reinterpret_cast<const UChar*>(u.data() + ps), len, UBIDI_DEFAULT_LTR, nullptr, &err);
    bool bidiOk = U_SUCCESS(err);
    const UBiDiLevel* levels = bidiOk ? ubidi_getLevels(para, &err) : nullptr;
    // If ICU fails, all text is treated as level 0 and step 5 places it in logical order.
    if (U_FAILURE(err)) levels = nullptr, bidiOk = false;

    // 3. Items.
    std::vector<Item> items;
    int prevFace = -1;
    for (size_t k = 0; k < cps.size(); ++k) {
      const Cp& c = cps[k];
      int run = src.run[static_cast<size_t>(c.at)];
      const TextStyle& st = runs[static_cast<size_t>(run)].style;
      int face;
      if (text::IsInvisible(c.cp) && prevFace >= 0) {
        face = prevFace;  // joiners and marks of direction stay with their neighbour
      } else {
        bool missing = false;
        face = fonts.FaceFor(c.script, c.cp, st.bold, st.italic, region, &missing);
        if (missing && !text::IsInvisible(c.cp)) {
          ++out.metrics.missingGlyphs;
          if (reportedMissing.insert(c.cp).second) {
            char hex[16];
            SDL_snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c.cp));
            Log::Warning(std::string("Text: no font has a glyph for ") + hex);
          }
        }
      }
      prevFace = face;
      UBiDiLevel level = levels ? levels[c.at - ps] : 0;
      // Using the next character's start as the end takes in both halves of a surrogate pair.
      int32_t end = k + 1 < cps.size() ? cps[k + 1].at : pe;
      // All four must match, because an item is shaped in one call with one font, size, script and
      // direction. Merging as far as possible keeps kerning and joined letters intact.
      if (!items.empty() && items.back().run == run && items.back().level == level && items.back().face == face &&
          items.back().script == c.script) {
        items.back().end = end;
      } else {
        items.push_back({c.at, end, run, level, face, c.script});
      }
    }

    // 4. Break opportunities -> segments; lines filled greedily.
    std::vector<text::BreakSegment> segs;
    std::vector<std::pair<int32_t, int32_t>> segRange;  // [begin, end) incl. trailing blanks
    // Steps back over blanks and invisible characters: for "ab" and two spaces at [0, 4) it
    // returns 2. A range of nothing else returns its beginning.
    auto inkEnd = [&](int32_t a, int32_t b) {
      while (b > a) {
        int32_t q = b;
        U16_BACK_1(u.data(), a, q);
        if (!IsSkippable(At(u, q))) break;
        b = q;
      }
      return b;
    };
    std::vector<int32_t> bounds;
    UBreakIterator* lb = Breaker(lineBreakers, UBRK_LINE, p.language);
    if (lb) {
      err = U_ZERO_ERROR;
      ubrk_setText(lb, reinterpret_cast<const UChar*>(u.data() + ps), len, &err);
      if (U_SUCCESS(err))
        for (int32_t b = ubrk_next(lb); b != UBRK_DONE; b = ubrk_next(lb)) bounds.push_back(ps + b);
    }
    // Guarantees that the last bound is the paragraph's end. Without a line iterator the whole
    // paragraph becomes one segment, which can still be cut by characters below.
    if (bounds.empty() || bounds.back() != pe) bounds.push_back(pe);
    KeepWordsWhole(p, u, ps, pe, cps, bounds);
    const float wrap = p.wrapWidth;
    UBreakIterator* cb = nullptr;
    int32_t segStart = ps;
    for (int32_t b : bounds) {
      // Ink and trailing blanks are measured apart, so a space after a word that just fits does
      // not make the word count as too wide.
      int32_t ink = inkEnd(segStart, b);
      int w = MeasureRange(runs, src, items, segStart, ink);
      int t = ink < b ? MeasureRange(runs, src, items, ink, b) : 0;
      // The small tolerance absorbs rounding in the wrap width. A width of zero or less turns
      // cutting off.
      if (wrap > 0 && w > wrap + 0.01f && ink > segStart) {
        // A word wider than the box: cut it between characters (grapheme clusters).
        if (!cb) {
          cb = Breaker(charBreakers, UBRK_CHARACTER, p.language);
          if (cb) {
            err = U_ZERO_ERROR;
            ubrk_setText(cb, reinterpret_cast<const UChar*>(u.data() + ps), len, &err);
            if (U_FAILURE(err)) cb = nullptr;
          }
        }
        if (cb) {
          out.metrics.wordsSplit = true;
          int32_t s = segStart;
          while (s < ink) {
            int32_t e = std::min(ink, ps + ubrk_following(cb, s - ps));
            // When no boundary follows, ubrk_following returns -1, which lands at or before s;
            // taking the rest of the word then guarantees that the loop advances.
            if (e <= s) e = ink;
            int pw = MeasureRange(runs, src, items, s, e);
            // Grows the piece by one cluster at a time and measures it whole each time. With a
            // wrap of 30 and clusters 12 wide, 24 fits and 36 does not, so pieces hold two. The
            // first cluster is accepted even if it is wider than the box.
            while (e < ink) {
              int32_t e2 = std::min(ink, ps + ubrk_following(cb, e - ps));
              if (e2 <= e) e2 = ink;
              int w2 = MeasureRange(runs, src, items, s, e2);
              if (w2 > wrap + 0.01f) break;
              e = e2, pw = w2;
            }
            bool lastPiece = e >= ink;
            segs.push_back({static_cast<float>(pw), lastPiece ? static_cast<float>(t) : 0.0f});
            // The last piece takes the trailing blanks along, so the ranges stay contiguous. segs
            // and segRange must grow together, since the spans from BreakLines index both.
            segRange.push_back({s, lastPiece ? b : e});
            s = e;
          }
          segStart = b;
          continue;
        }
      }
      segs.push_back({static_cast<float>(w), static_cast<float>(t)});
      segRange.push_back({segStart, b});
      segStart = b;
    }
    std::vector<text::LineSpan> spans = text::BreakLines(segs, wrap);

    // 5. Each line: visual runs -> pieces on one baseline.
    for (const text::LineSpan& span : spans) {
      Line line;
      // span.last is exclusive. Trailing blanks are left out of the pieces and of the line's
      // width, but textEnd still includes their bytes.
      int32_t la = segRange[span.first].first, lbEnd = segRange[span.last - 1].second;
      int32_t le = inkEnd(la, lbEnd);
      line.m.textBegin = src.byte[static_cast<size_t>(la)];
      line.m.textEnd = src.byte[static_cast<size_t>(lbEnd)];
      auto addPieces = [&](int32_t a, int32_t b, bool rtl) {
        std::vector<Piece> ps2;
        auto it = std::upper_bound(items.begin(), items.end(), a, [](int32_t v, const Item& i) { return v < i.end; });
        for (; it != items.end() && it->begin < b; ++it) {
          Piece pc{std::max(a, it->begin),
                   std::min(b, it->end),
                   it->run,
                   it->face,
                   it->script,
                   rtl,
                   PixelSize(runs[static_cast<size_t>(it->run)])};
          ps2.push_back(pc);
        }
        // Items are found in logical order, while the leftmost piece of a right-to-left run is its
        // last one.
        if (rtl) std::reverse(ps2.begin(), ps2.end());
        for (Piece& pc : ps2) line.pieces.push_back(pc);
      };
      bool reordered = false;
      if (le > la && bidiOk) {
        err = U_ZERO_ERROR;
        // Reordering is done for each line after breaking, because the visual order depends on
        // where the line begins and ends. Offsets are relative to the paragraph given to para.
        ubidi_setLine(para, la - ps, le - ps, lineBidi, &err);
        if (U_SUCCESS(err)) {
          int32_t n = ubidi_countRuns(lineBidi, &err);
          if (U_SUCCESS(err)) {
            for (int32_t i = 0; i < n; ++i) {
              int32_t start = 0, length = 0;
              UBiDiDirection d = ubidi_getVisualRun(lineBidi, i, &start, &length);
              addPieces(la + start, la + start + length, d == UBIDI_RTL);
            }
            reordered = true;
          }
        }
      }
      if (!reordered && le > la) addPieces(la, le, false);

      int x = 0, asc = 0, desc = 0;
      for (Piece& pc : line.pieces) {
        pc.x = x;
        // Measured again, since a line's edge may have cut the item and changed its shaping.
        pc.width = ShapeWidth(src, pc.begin, pc.end, pc.face, pc.px, pc.script, pc.rtl);
        line.m.pieces.push_back({static_cast<float>(x), static_cast<float>(pc.width),
                                 src.byte[static_cast<size_t>(pc.begin)], src.byte[static_cast<size_t>(pc.end)],
                                 pc.rtl});
        x += pc.width;
        // Height comes from the main face at the piece's size, not from the piece's own face, so a
        // fallback font does not push lines apart. Among mixed sizes the largest ascent sets the
        // baseline: ascents of 12 and 20 give 20.
        if (TTF_Font* f = fonts.Get(fonts.primaryFace(), pc.px)) {
          asc = std::max(asc, TTF_FontAscent(f));
          desc = std::max(desc, -TTF_FontDescent(f));
        }
      }
      // A line of nothing but blanks has no pieces; its height comes from the run it starts in.
      if (line.pieces.empty()) {
        int px = PixelSize(runs[static_cast<size_t>(src.run[static_cast<size_t>(la)])]);
        if (TTF_Font* f = fonts.Get(fonts.primaryFace(), px)) asc = TTF_FontAscent(f), desc = -TTF_FontDescent(f);
      }
      line.m.width = static_cast<float>(x);
      line.m.height = static_cast<float>(asc + desc);
      line.m.baseline = static_cast<float>(asc);
      out.lines.push_back(std::move(line));
    }
  }

  Layout Lay(std::span<const TextRun> runs, const ParagraphStyle& p) {
    // Between layouts, never during one: its iterators stay open until it ends.
    if (const int now = breakData.load(); now != breakersData) {
      CloseBreakers();
      breakersData = now;
    }
    Layout out;
    // Has to come before any font is fetched, as it may close all those opened so far.
    fonts.Trim();
    if (!fonts.ok() || runs.empty()) return out;
    out.src = BuildSource(runs);
    const std::u16string& u = out.src.u;
    if (u.empty()) return out;
    CjkRegion region = RegionFor(p.language, u);
    int32_t n = static_cast<int32_t>(u.size());
    int32_t ps = 0;
    int emptyRun = out.src.run[0];
    // The extra round at i == n closes the last paragraph. For "a" and a line feed, the paragraphs
    // are [0, 1) and the empty [2, 2).
    for (int32_t i = 0; i <= n; ++i) {
      if (i == n || IsLineEnd(u[static_cast<size_t>(i)])) {
        // An empty paragraph takes its size from the run holding its line end; an empty last one
        // keeps the run chosen for the paragraph before.
        if (ps < i) emptyRun = out.src.run[static_cast<size_t>(ps)];
        else if (i < n) emptyRun = out.src.run[static_cast<size_t>(i)];
        // A text ending in a line break has an empty last line (a caret would go there).
        LayParagraph(runs, p, out, ps, i, emptyRun, region);
        ps = i + 1;
      }
    }
    text::StackLines(out.lines, p, out.metrics);
    return out;
  }
};

// impl_ keeps a reference to *fonts_, so the library is built first and, in the destructor,
// released last.
SdlTextShaper::SdlTextShaper(TextShaperOptions options)
    : fonts_(std::make_unique<FontLibrary>(std::move(options.fontDirs), options.systemFonts)),
      impl_(std::make_unique<Impl>(*fonts_)) {}

SdlTextShaper::~SdlTextShaper() {
  impl_.reset();
  fonts_.reset();
}

bool SdlTextShaper::ok() const { return fonts_->ok(); }

// The counter is common to all shapers; each one compares it at its next layout and then reopens
// its iterators.
void SdlTextShaper::BreakDataChanged() { ++breakData; }

TextMetrics SdlTextShaper::Measure(std::span<const TextRun> runs, const ParagraphStyle& paragraph) {
  return impl_->Lay(runs, paragraph).metrics;
}

// Works in three passes: each visible piece is rendered to a surface while the bounds grow, the
// surfaces are blended in their colours, and the unused margin is cut. origin tells where the text
// box's top left corner lies in the image.
RenderedText SdlTextShaper::Render(std::span<const TextRun> runs, const ParagraphStyle& paragraph) {
  Layout layout = impl_->Lay(runs, paragraph);
  RenderedText out;
  out.metrics = layout.metrics;
  // Holds the surface until the blending loop has used and freed it.
  struct Blit {
    SDL_Surface* surface;
    int x, y;
    Color color;
  };
  std::vector<Blit> blits;
  // The bounds start as the text box and only grow, so the picture covers the whole box even where
  // nothing is drawn, up to the size limit.
  int minX = 0, minY = 0;
  int maxX = static_cast<int>(std::ceil(layout.metrics.width));
  int maxY = static_cast<int>(std::ceil(layout.metrics.height));
  for (const Line& line : layout.lines) {
    for (const Piece& pc : line.pieces) {
      bool visible = false;
      for (int32_t i = pc.begin; i < pc.end && !visible; ++i) visible = !impl_->IsSkippable(At(layout.src.u, i));
      if (!visible) continue;
      TTF_Font* font = impl_->Prepare(pc.face, pc.px, pc.script, pc.rtl);
      if (!font) continue;
      std::string utf8 = ToUtf8(layout.src.u.data() + pc.begin, pc.end - pc.begin);
      // Rendered in white because only the alpha is used, as coverage; the run's colour comes in
      // when blending.
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
      if (!s) continue;
      // The blending loop reads 32-bit pixels with alpha in the top byte, so other formats are
      // converted first.
      if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!c) continue;
        s = c;
      }
      int x = static_cast<int>(line.m.x) + pc.x;
      // A rendered surface has its baseline at the font's own ascent, so subtracting that puts
      // different faces on one baseline. With a baseline of 20 and an ascent of 26, y is -6, and
      // origin later gets 6.
      int y = static_cast<int>(line.m.baseline) - TTF_FontAscent(font);
      blits.push_back({s, x, y, runs[static_cast<size_t>(pc.run)].style.color});
      minX = std::min(minX, x), minY = std::min(minY, y);
      maxX = std::max(maxX, x + s->w), maxY = std::max(maxY, y + s->h);
    }
  }
  Bitmap& img = out.image;
  img.width = std::min(maxX - minX, kMaxImageSide);
  img.height = std::min(maxY - minY, kMaxImageSide);
  if (maxX - minX > kMaxImageSide || maxY - minY > kMaxImageSide)
    Log::Warning("Text: the text is too large to draw whole; its picture is cut at " + std::to_string(kMaxImageSide) +
                 " pixels");
  out.origin = Vector2(static_cast<float>(-minX), static_cast<float>(-minY));
  img.rgba.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4, 0);
  for (const Blit& b : blits) {
    SDL_LockSurface(b.surface);
    const float cr = b.color.r, cg = b.color.g, cbl = b.color.b, ca = std::clamp(b.color.a, 0.0f, 1.0f);
    for (int sy = 0; sy < b.surface->h; ++sy) {
      int dy = b.y - minY + sy;
      if (dy < 0 || dy >= img.height) continue;
      // The pitch is in bytes and may exceed the width times four, so rows are found by bytes
      // before the cast.
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b.surface->pixels) +
                                                          static_cast<size_t>(sy) * b.surface->pitch);
      for (int sx = 0; sx < b.surface->w; ++sx) {
        uint32_t coverage = row[sx] >> 24;
        if (coverage == 0) continue;
        int dx = b.x - minX + sx;
        if (dx < 0 || dx >= img.width) continue;
        uint8_t* d = img.Pixel(dx, dy);
        float sa = coverage / 255.0f * ca;
        float da = d[3] / 255.0f;
        // Source-over blending with colour not premultiplied by alpha, hence the division by oa in
        // mix. Coverage 128 of an opaque colour on an empty pixel stores the full colour with
        // alpha 128.
        float oa = sa + da * (1 - sa);
        // Avoids dividing by zero when a fully transparent colour meets an empty pixel.
        if (oa <= 0) continue;
        auto mix = [&](float src, uint8_t dst) {
          float v = (src * sa + dst / 255.0f * da * (1 - sa)) / oa;
          return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        d[0] = mix(cr, d[0]);
        d[1] = mix(cg, d[1]);
        d[2] = mix(cbl, d[2]);
        d[3] = static_cast<uint8_t>(std::clamp(oa, 0.0f, 1.0f) * 255.0f + 0.5f);
      }
    }
    SDL_UnlockSurface(b.surface);
    SDL_FreeSurface(b.surface);
  }
  // Fonts' ascents reserve room for marks that most text never uses: cut the margin back to the
  // ink (never into the text box itself).
  int boxX0 = -minX, boxY0 = -minY;
  int boxX1 = boxX0 + static_cast<int>(std::ceil(layout.metrics.width));
  int boxY1 = boxY0 + static_cast<int>(std::ceil(layout.metrics.height));
  // The kept rectangle starts as the text box and grows to each pixel with any alpha, x1 and y1
  // being exclusive. Ink outside the box therefore survives and only empty margin goes.
  int x0 = boxX0, y0 = boxY0, x1 = boxX1, y1 = boxY1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.Pixel(x, y)[3] != 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
      }
  // The box may reach beyond a picture cut at the size limit, so the rectangle is brought back
  // inside before copying.
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, img.width), y1 = std::min(y1, img.height);
  if (x0 > 0 || y0 > 0 || x1 < img.width || y1 < img.height) {
    Bitmap cut;
    cut.width = std::max(0, x1 - x0);
    cut.height = std::max(0, y1 - y0);
    cut.rgba.resize(static_cast<size_t>(cut.width) * static_cast<size_t>(cut.height) * 4);
    for (int y = 0; cut.width > 0 && y < cut.height; ++y)
      std::copy_n(img.Pixel(x0, y0 + y), static_cast<size_t>(cut.width) * 4, cut.Pixel(0, y));
    img = std::move(cut);
    // The origin moves with the cut: if the box began at row 6 and the first ink is at row 4, four
    // rows go and the origin's y becomes 2.
    out.origin = Vector2(static_cast<float>(boxX0 - x0), static_cast<float>(boxY0 - y0));
  }
  return out;
}

}  // namespace engine::sdl
