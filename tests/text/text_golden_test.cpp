// Golden pictures of text: one line per table language, and wrapped Thai and German paragraphs.
// Compared loosely (mean difference after resampling to the golden's size), so a font package
// update that moves glyphs by a pixel does not fail, while wrong order, missing or clipped text
// does. Set PEEKFIND_UPDATE_GOLDENS=1 to rewrite them; every picture is also written to the test
// output folder under text/ for a person to open.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "backends/sdl/SdlPlatform.h"
#include "backends/sdl/TextShaperSdl.h"
#include "engine/core/Files.h"
#include "engine/localization/Language.h"
#include "tests/text/LanguageSamples.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

sdl::SdlTextShaper& Shaper() {
  static sdl::SdlTextShaper shaper;
  return shaper;
}

// Dark text on white with a margin: what a reader of the PNG sees.
Bitmap OnWhite(const RenderedText& r, int margin = 8) {
  Bitmap out;
  out.width = r.image.width + 2 * margin;
  out.height = r.image.height + 2 * margin;
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
  for (int y = 0; y < r.image.height; ++y)
    for (int x = 0; x < r.image.width; ++x) {
      const uint8_t* s = r.image.Pixel(x, y);
      uint8_t* d = out.Pixel(x + margin, y + margin);
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * s[3] + 255 * (255 - s[3])) / 255);
    }
  return out;
}

// Mean absolute difference of 8 x 8 block averages (grey levels), with `actual` sampled onto the
// golden's grid: blocks forgive glyphs that moved by a pixel, not text that is missing or wrong.
// A size change beyond 15% on either side counts as a mismatch of its own.
double LooseDiff(const Bitmap& actual, const Bitmap& golden, std::string* why) {
  auto off = [](int a, int b) { return std::abs(a - b) > 0.15 * std::max(a, b); };
  if (off(actual.width, golden.width) || off(actual.height, golden.height)) {
    *why = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " against golden " +
           std::to_string(golden.width) + "x" + std::to_string(golden.height);
    return 255;
  }
  constexpr int kBlock = 8;
  auto grey = [](const uint8_t* p) { return (p[0] + p[1] + p[2]) / 3.0; };
  double sum = 0;
  int blocks = 0;
  for (int by = 0; by < golden.height; by += kBlock)
    for (int bx = 0; bx < golden.width; bx += kBlock) {
      double a = 0, g = 0;
      int n = 0;
      for (int y = by; y < std::min(golden.height, by + kBlock); ++y)
        for (int x = bx; x < std::min(golden.width, bx + kBlock); ++x) {
          int ax = std::min(actual.width - 1, x * actual.width / golden.width);
          int ay = std::min(actual.height - 1, y * actual.height / golden.height);
          a += grey(actual.Pixel(ax, ay));
          g += grey(golden.Pixel(x, y));
          ++n;
        }
      sum += std::abs(a - g) / n;
      ++blocks;
    }
  return blocks ? sum / blocks : 0;
}

// Goldens are grey, so they are kept as 8-bit grey PNGs: a quarter of the size of RGBA ones.
bool SaveGrey(const Bitmap& b, const std::string& path, std::string* error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, b.width, b.height, 8, SDL_PIXELFORMAT_INDEX8);
  if (!s) {
    *error = SDL_GetError();
    return false;
  }
  SDL_Color greys[256];
  for (int i = 0; i < 256; ++i) greys[i] = {static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(i), 255};
  SDL_SetPaletteColors(s->format->palette, greys, 0, 256);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const uint8_t* p = b.Pixel(x, y);
      static_cast<uint8_t*>(s->pixels)[y * s->pitch + x] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) *error = IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

// Average difference a picture of text may have from its golden; two different lines of text of
// the same size differ by far more (see the test that checks the comparison itself).
constexpr double kTolerance = 5.0;

void ExpectGolden(const RenderedText& r, const std::string& name) {
  Bitmap actual = OnWhite(r);
  fs::path outDir = fs::path(PEEKFIND_TEST_OUT) / "text";
  fs::create_directories(outDir);
  std::string error;
  ASSERT_TRUE(SaveGrey(actual, (outDir / (name + ".png")).string(), &error)) << error;
  std::string golden = std::string(PEEKFIND_TEST_DATA) + "/text/" + name + ".png";
  if (std::getenv("PEEKFIND_UPDATE_GOLDENS") || !files::Exists(golden)) {
    fs::create_directories(fs::path(golden).parent_path());
    ASSERT_TRUE(SaveGrey(actual, golden, &error)) << error;
    return;
  }
  auto expected = sdl::LoadImageFile(golden, &error);
  ASSERT_TRUE(expected) << error;
  std::string why;
  double diff = LooseDiff(actual, *expected, &why);
  EXPECT_LT(diff, kTolerance) << name << ": " << why << " (mean difference " << diff << "; see "
                              << (outDir / (name + ".png")).string() << ")";
}

RenderedText Draw(const char* text, const std::string& language, float wrap = 0) {
  TextStyle st;
  st.size = 28;
  st.color = Color(0.1f, 0.1f, 0.1f, 1);
  std::vector<TextRun> runs{{text, st}};
  ParagraphStyle p;
  p.language = language;
  p.wrapWidth = wrap;
  return Shaper().Render(runs, p);
}

TEST(TextGolden, OneLinePerTableLanguage) {
  for (size_t i = 0; i < std::size(text_samples::kSamples); ++i) {
    const auto& s = text_samples::kSamples[i];
    SCOPED_TRACE(s.language);
    RenderedText r = Draw(s.text, std::string(LanguageTag(static_cast<Language>(i))));
    EXPECT_EQ(r.metrics.missingGlyphs, 0);
    EXPECT_EQ(r.metrics.lines.size(), 1u);
    ExpectGolden(r, std::string("line_") + s.language);
  }
}

TEST(TextGolden, WrappedThaiAndGerman) {
  RenderedText thai = Draw(text_samples::kLongThai, "th", 360);
  EXPECT_GE(thai.metrics.lines.size(), 3u);
  ExpectGolden(thai, "wrap_Thai");
  RenderedText german = Draw(text_samples::kLongGerman, "de", 360);
  EXPECT_GE(german.metrics.lines.size(), 4u);
  ExpectGolden(german, "wrap_German");
}

TEST(TextGolden, TheComparisonForgivesAPixelButNotOtherText) {
  Bitmap a = OnWhite(Draw("Find the hidden objects!", "en"));
  Bitmap shifted = OnWhite(Draw("Find the hidden objects!", "en"), 9);  // one pixel right and down
  Bitmap b = OnWhite(Draw("Seek the secret things!!", "en"));
  std::string why;
  EXPECT_LT(LooseDiff(OnWhite(Draw("Find the hidden objects!", "en")), a, &why), 0.01);
  double nudge = LooseDiff(shifted, a, &why);
  double other = LooseDiff(b, a, &why);
  EXPECT_LT(nudge, kTolerance) << why;
  EXPECT_GT(other, 1.5 * kTolerance) << why;
  std::printf("loose difference: shifted by a pixel %.2f, other words %.2f\n", nudge, other);
}

}  // namespace
