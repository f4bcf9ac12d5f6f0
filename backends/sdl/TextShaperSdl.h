#pragma once
// The text shaper of the SDL backend. A paragraph is laid out in these steps:
//   1. characters get a script (common ones such as digits, blanks and punctuation take their
//      neighbours') and a font face that has their glyph;
//   2. ICU's bidirectional algorithm gives each character an embedding level;
//   3. items are stretches with one run, level, face and script; SDL_ttf shapes each with
//      HarfBuzz in its direction and script;
//   4. ICU's line-break iterator gives the places a line may end (words; between Han and kana;
//      at dictionary word ends in Thai), and lines are filled greedily, splitting a word between
//      characters only when it cannot fit a line of its own;
//   5. each line is reordered visually and its pieces placed on one baseline; line ascent and
//      descent come from the main font at each piece's size, so every language gets the same
//      line spacing (taller glyphs of other fonts reach into the picture's margin instead).
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/TextShaper.h"

namespace engine::sdl {

class FontLibrary;

struct TextShaperOptions {
  /// Folders searched for font files before the system's (a content folder's "fonts").
  std::vector<std::string> fontDirs;
  /// Also search the system's font folders (/usr/share/fonts and the user's).
  bool systemFonts = true;
};

class SdlTextShaper : public ITextShaper {
 public:
  explicit SdlTextShaper(TextShaperOptions options = {});
  ~SdlTextShaper() override;
  SdlTextShaper(const SdlTextShaper&) = delete;
  SdlTextShaper& operator=(const SdlTextShaper&) = delete;

  TextMetrics Measure(std::span<const TextRun> runs, const ParagraphStyle& paragraph) override;
  RenderedText Render(std::span<const TextRun> runs, const ParagraphStyle& paragraph) override;

  /// False when no font could be found at all (everything measures empty).
  bool ok() const;
  /// ICU gained data files after start (the browser fetches the Chinese-Japanese word dictionary
  /// with those languages): every shaper makes its break iterators again, for the next layout.
  static void BreakDataChanged();
  FontLibrary& fonts() { return *fonts_; }

 private:
  struct Impl;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
