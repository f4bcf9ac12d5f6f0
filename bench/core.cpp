// One frame of the engine core with 2,000 objects of 3 behaviours each (per-frame hooks only).
#include <benchmark/benchmark.h>

#include "backends/null/NullPlatform.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {
struct Spin : Behaviour {
  ENGINE_COMPONENT(Spin)
  float angle = 0;
  void Update() override { angle += 0.5f; }
};
struct Bob : Behaviour {
  ENGINE_COMPONENT(Bob)
  float phase = 0;
  void Update() override { phase += 0.016f; }
  // Shrinking after each Update's step keeps phase bounded: it settles near 15.98, where the 0.016
  // added equals the 0.1% taken off.
  void LateUpdate() override { phase *= 0.999f; }
};
struct Count : Behaviour {
  ENGINE_COMPONENT(Count)
  int frames = 0;
  void Update() override { ++frames; }
};

void BM_CoreFrame(benchmark::State& state) {
  null::NullPlatform np;
  Platform p = np.platform();
  p.renderer = nullptr;  // the core alone
  Engine e(p);
  const int objects = static_cast<int>(state.range(0));
  // Each object carries all three behaviours, so 2,000 objects mean 6,000 Update and 2,000
  // LateUpdate calls a tick.
  for (int i = 0; i < objects; ++i) {
    GameObject* go = GameObject::Create("o");
    go->AddComponent<Spin>();
    go->AddComponent<Bob>();
    go->AddComponent<Count>();
  }
  // Ticked outside the timed loop, so one-time start work does not count towards the frames
  // measured.
  e.Tick(1.0f / 60);  // Start for all
  for (auto _ : state) e.Tick(1.0f / 60);
  // Rate then inverted gives seconds per object and frame: 1,000 iterations of 2,000 objects in
  // 0.1 s give 5e-8, that is 50 ns.
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(BM_CoreFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
