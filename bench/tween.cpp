// 64,000 float tweens updated once per frame: ns per tween for this library, and the same
// workload on Debian's tweeny in the same process, with the ratio between the two.
//
// Each tween eases 0 -> 1 with out-quad over 0.5..3 s and starts again when it ends (so a share
// of the tweens crosses its end in every frame), writing its value into an array of floats
// through a setter. Frames are 1/60 s (tweeny steps in whole milliseconds: 16).
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"

namespace {

constexpr int kTweens = 64000;

// Seconds per tween, shown by the console reporter with an SI prefix (n for ns).
void PerTween(benchmark::State& state) {
  state.counters["per_tween"] = benchmark::Counter(
      static_cast<double>(kTweens) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

float DurationOf(int i) { return 0.5f + static_cast<float>(i % 251) / 100.0f; }

// Small lambdas are stored inside the tween; std::function getters and setters (the other
// way to call Tweens::To) cost one more indirection.
template <bool kStdFunction>
void BM_Tweens_Float(benchmark::State& state) {
  using namespace engine;
  std::vector<float> values(kTweens, 0.0f);
  Tweens::KillAll();
  Tweens::Update(0);
  Tweens::Reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    if constexpr (kStdFunction) {
      Tweens::To(std::function<float()>([v] { return *v; }), std::function<void(float)>([v](float x) { *v = x; }), 1.0f,
                 DurationOf(i))
          .SetLoops(-1);
    } else {
      Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, DurationOf(i)).SetLoops(-1);
    }
  }
  Tweens::Update(0);  // first update: start values read
  for (auto _ : state) {
    Tweens::Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  PerTween(state);
  Tweens::KillAll();
  Tweens::Update(0);
}
BENCHMARK(BM_Tweens_Float<false>)->Name("BM_Tweens_Float")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tweens_Float<true>)->Name("BM_Tweens_Float_StdFunction")->Unit(benchmark::kMillisecond);

void BM_Tweeny_Float(benchmark::State& state) {
  std::vector<float> values(kTweens, 0.0f);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i)
    tweens.push_back(tweeny::from(0.0f)
                         .to(1.0f)
                         .during(static_cast<uint32_t>(DurationOf(i) * 1000.0f))
                         .via(tweeny::easing::quadraticOut));
  for (auto _ : state) {
    for (size_t i = 0; i < tweens.size(); ++i) {
      tweeny::tween<float>& t = tweens[i];
      values[i] = t.step(16u);
      if (t.progress() >= 1.0f) t.seek(0u);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  PerTween(state);
}
BENCHMARK(BM_Tweeny_Float)->Unit(benchmark::kMillisecond);

// Prints the usual table, then keeps each benchmark's ns per tween for the summary.
class Reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nsPerTween;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto it = r.counters.find("per_tween");
      if (it != r.counters.end() && r.run_type == Run::RT_Iteration)
        nsPerTween[r.benchmark_name()] = it->second.value * 1e9;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto ours = reporter.nsPerTween.find("BM_Tweens_Float");
  auto theirs = reporter.nsPerTween.find("BM_Tweeny_Float");
  if (ours != reporter.nsPerTween.end()) {
    std::printf("engine tweens: %.2f ns per tween, %.3f ms per frame of %d\n", ours->second,
                ours->second * kTweens / 1e6, kTweens);
  }
  if (theirs != reporter.nsPerTween.end()) {
    std::printf("tweeny:        %.2f ns per tween, %.3f ms per frame of %d\n", theirs->second,
                theirs->second * kTweens / 1e6, kTweens);
  }
  if (ours != reporter.nsPerTween.end() && theirs != reporter.nsPerTween.end() && ours->second > 0)
    std::printf("tweeny / engine tweens: %.2fx\n", theirs->second / ours->second);
  return 0;
}
