#pragma once
// A text shaper with fixed metrics, so layout tests know every size in advance:
//   advance: half the font size per character, the full size for wide (Chinese, Japanese, Korean)
//            characters, nothing for combining marks and invisible characters;
//   line:    ascent 0.8 × size, descent 0.2 × size (a line is exactly one font size tall).
// Lines break after blanks and around wide characters; no bidirectional reordering. The rendered
// picture has a filled box for each visible character, in its run's colour, so a test can see
// where text lands and what colour it got.
#include "engine/platform/TextShaper.h"

namespace engine::null {

class NullTextShaper : public ITextShaper {
 public:
  TextMetrics Measure(std::span<const TextRun> runs, const ParagraphStyle& paragraph) override;
  RenderedText Render(std::span<const TextRun> runs, const ParagraphStyle& paragraph) override;

  /// How many times text was laid out and drawn (tests check that labels cache their pictures).
  int measureCount = 0;
  int renderCount = 0;

  static float Advance(char32_t cp, float size);
  static bool IsWide(char32_t cp);
};

}  // namespace engine::null
