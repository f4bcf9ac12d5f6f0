// What a label costs when its text changes: laying out and drawing a line or a paragraph with the
// SDL shaper on the Noto fonts (a steady label costs nothing; it keeps its texture).
#include <benchmark/benchmark.h>

#include "backends/sdl/TextShaperSdl.h"

namespace {

// The shaper is made on the first call and shared by all the benchmarks, so what it has loaded
// stays in place from one to the next.
engine::sdl::SdlTextShaper& Shaper() {
  static engine::sdl::SdlTextShaper shaper;
  return shaper;
}

// One run in one style, with all but the size left at the defaults. Callers build it before their
// loop, so it is not timed.
std::vector<engine::TextRun> Runs(const char* text, float size = 28) {
  engine::TextStyle st;
  st.size = size;
  return {{text, st}};
}

const char* kLatin = "Find the hidden objects! 3 left";
// Right-to-left text with numbers in it, which read left to right, so the line mixes directions.
const char* kHebrew = "מצא את החפצים המוסתרים! נשארו 3 מתוך 10";
// Words are not separated by spaces, so wrapping has to find the word boundaries itself.
const char* kThai = "ภาษาไทยเขียนติดกันโดยไม่มีการเว้นวรรคระหว่างคำ การตัดบรรทัดจึงต้องอาศัยพจนานุกรมเพื่อหาขอบเขตของคำแต่ละคำ";

void BM_MeasureLatinLine(benchmark::State& state) {
  auto runs = Runs(kLatin);
  for (auto _ : state) benchmark::DoNotOptimize(Shaper().Measure(runs, {}));
}
BENCHMARK(BM_MeasureLatinLine)->Unit(benchmark::kMicrosecond);

void BM_MeasureHebrewLine(benchmark::State& state) {
  auto runs = Runs(kHebrew);
  for (auto _ : state) benchmark::DoNotOptimize(Shaper().Measure(runs, {}));
}
BENCHMARK(BM_MeasureHebrewLine)->Unit(benchmark::kMicrosecond);

void BM_MeasureWrappedThai(benchmark::State& state) {
  auto runs = Runs(kThai);
  engine::ParagraphStyle p;
  // Narrow enough to break the text into several lines.
  p.wrapWidth = 360;
  for (auto _ : state) benchmark::DoNotOptimize(Shaper().Measure(runs, p));
}
BENCHMARK(BM_MeasureWrappedThai)->Unit(benchmark::kMicrosecond);

void BM_RenderLatinLine(benchmark::State& state) {
  auto runs = Runs(kLatin);
  for (auto _ : state) benchmark::DoNotOptimize(Shaper().Render(runs, {}));
}
BENCHMARK(BM_RenderLatinLine)->Unit(benchmark::kMicrosecond);

// Same text and width as BM_MeasureWrappedThai, so the two results can be compared directly.
void BM_RenderWrappedThai(benchmark::State& state) {
  auto runs = Runs(kThai);
  engine::ParagraphStyle p;
  p.wrapWidth = 360;
  for (auto _ : state) benchmark::DoNotOptimize(Shaper().Render(runs, p));
}
BENCHMARK(BM_RenderWrappedThai)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
