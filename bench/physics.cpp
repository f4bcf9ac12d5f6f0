// Outline tracing of a 256 x 256 sprite, one tap's hit test over 100, 300 and 1,000 polygon
// colliders spread over the same view (so more colliders also means more of them under a tap),
// and a tap on 1,000 and 5,000 copies of one placement stacked under one parent (all of them
// under the finger).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "backends/null/NullPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SpriteOutline.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

using namespace engine;

namespace {

// A blob with a wavy rim, a hole and a few loose specks: the kind of picture a hidden object is.
Bitmap Blob(int size, int seed) {
  Bitmap b;
  b.width = b.height = size;
  b.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  float c = size * 0.5f;
  float phase = static_cast<float>(seed);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - c, dy = y + 0.5f - c;
      float r = std::sqrt(dx * dx + dy * dy) / c, a = std::atan2(dy, dx);
      float rim = 0.8f + 0.12f * std::sin(a * 7 + phase) + 0.05f * std::sin(a * 17 - phase);
      bool solid = r < rim && r > 0.22f;
      bool speck = ((x / 9) * 31 + (y / 9) * 17 + seed) % 23 == 0 && r > rim + 0.05f && r < 0.98f;
      uint8_t* p = b.Pixel(x, y);
      p[0] = 200, p[1] = 120, p[2] = 60;
      p[3] = solid || speck ? 255 : 0;
    }
  return b;
}

void BM_TraceOutline256(benchmark::State& state) {
  Bitmap blob = Blob(256, 1);
  size_t points = 0, paths = 0;
  for (auto _ : state) {
    SpriteOutline o = Outlines::TracePixels(blob, Rect(0, 0, 256, 256));
    paths = o.paths.size();
    points = 0;
    for (const auto& p : o.paths) points += p.size();
    benchmark::DoNotOptimize(o);
  }
  state.counters["paths"] = static_cast<double>(paths);
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_TraceOutline256)->Unit(benchmark::kMillisecond);

struct TapScene {
  null::NullPlatform np;
  std::unique_ptr<Engine> engine;
  Camera* camera = nullptr;
  explicit TapScene(int colliders) {
    engine = std::make_unique<Engine>(np.platform());
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>([](Camera& c) { c.orthographicSize = 10; });
    std::vector<SpritePtr> sprites;
    sprites.reserve(8);
    for (int i = 0; i < 8; ++i) sprites.push_back(Sprites::FromBitmap(Blob(128, i), "blob", {100}));
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> px(-17, 17), py(-9.5f, 9.5f), scale(0.6f, 1.6f), angle(0, 360);
    for (int i = 0; i < colliders; ++i) {
      GameObject* go = GameObject::Create("item");
      go->transform()->SetPosition({px(rng), py(rng), 0});
      float s = scale(rng);
      go->transform()->SetLocalScale({s, s, 1});
      go->transform()->SetEulerAngles({0, 0, angle(rng)});
      SpritePtr sprite = sprites[static_cast<size_t>(i) % sprites.size()];
      go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = sprite;
        r.sortingOrder = i % 10;
      });
      go->AddComponent<PolygonCollider2D>();
    }
    engine->Tick(1.0f / 60);
  }
};

// What the tap detector does: the camera's ray through the tap, then every collider under it.
void BM_TapHitTest(benchmark::State& state) {
  TapScene scene(static_cast<int>(state.range(0)));
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> sx(0, 1920), sy(0, 1080);
  size_t hits = 0, taps = 0;
  for (auto _ : state) {
    Ray ray = scene.camera->ScreenPointToRay({sx(rng), sy(rng), 0});
    auto all = Physics2D::RaycastAll(ray.origin.xy(), ray.direction.xy());
    hits += all.size();
    ++taps;
    benchmark::DoNotOptimize(all);
  }
  state.counters["colliders"] = Physics2D::colliderCount();
  state.counters["hits_per_tap"] = taps ? static_cast<double>(hits) / static_cast<double>(taps) : 0;
}
BENCHMARK(BM_TapHitTest)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Copies of one placement: siblings of one container at one spot, every one hit by the tap, so
// the cost is that of ordering the hits.
void BM_TapStackedCopies(benchmark::State& state) {
  null::NullPlatform np;
  auto engine = std::make_unique<Engine>(np.platform());
  GameObject* items = GameObject::Create("Items");
  SpritePtr sprite = Sprites::FromBitmap(Blob(128, 0), "blob", {100});
  for (int64_t i = 0; i < state.range(0); ++i) {
    GameObject* go = GameObject::Create("copy", items->transform());
    go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.sprite = sprite; });
    go->AddComponent<PolygonCollider2D>();
  }
  engine->Tick(1.0f / 60);
  size_t hits = 0;
  for (auto _ : state) {
    auto all = Physics2D::RaycastAll({0.3f, 0.05f}, {0, 0});
    hits = all.size();
    benchmark::DoNotOptimize(all);
  }
  state.counters["hits_per_tap"] = static_cast<double>(hits);
}
BENCHMARK(BM_TapStackedCopies)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
