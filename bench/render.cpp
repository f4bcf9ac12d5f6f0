// One full off-screen frame on the SDL software renderer: a 1920 x 1080 background, 300 sprites
// and a 20-element interface, drawn by the engine, beside the same pictures drawn by a minimal
// loop of plain SDL_RenderCopy calls. BM_FrameRatio prints ours / plain (aim: at most 1.1).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "backends/null/NullPlatform.h"
#include "backends/sdl/SdlPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

constexpr int kW = 1920, kH = 1080, kSprites = 300, kPanels = 20;

// The divisors keep the gradient within a byte: 1919 / 8 is 239 and 1079 / 5 is 215. Alpha is full
// everywhere, so the picture covers the whole frame.
Bitmap Background() {
  Bitmap b;
  b.width = kW;
  b.height = kH;
  b.rgba.resize(static_cast<size_t>(kW) * kH * 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x / 8), p[1] = static_cast<uint8_t>(y / 5), p[2] = 120, p[3] = 255;
    }
  return b;
}

// A hard-edged disc that fills its square. Distances are taken from pixel centres, hence the 0.5,
// which keeps it symmetric for even sizes.
Bitmap Disc(int size, uint8_t r, uint8_t g, uint8_t bl) {
  Bitmap b;
  b.width = b.height = size;
  b.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  float c = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - c, dy = y + 0.5f - c;
      // Pixels outside the circle keep the zero fill and stay fully transparent.
      if (dx * dx + dy * dy > c * c) continue;
      uint8_t* p = b.Pixel(x, y);
      p[0] = r, p[1] = g, p[2] = bl, p[3] = 255;
    }
  return b;
}

// Alpha 220 of 255 leaves the panel slightly see-through, so drawing it needs real blending with
// what lies below.
Bitmap Panel() {
  Bitmap b;
  b.width = 160;
  b.height = 80;
  b.rgba.resize(size_t{160} * 80 * 4);
  for (size_t i = 0; i < b.rgba.size(); i += 4)
    b.rgba[i] = 250, b.rgba[i + 1] = 250, b.rgba[i + 2] = 240, b.rgba[i + 3] = 220;
  return b;
}

// One sprite as both scenes draw it. y counts up from the bottom edge, as in the engine's world;
// PlainScene flips it for SDL, where y grows downwards.
struct Placement {
  float x, y;  // screen pixels, centre
  int size, kind, order;
};

// The seed is fixed, so each call returns the same list. The comparison rests on this, since the
// two scenes call it separately.
std::vector<Placement> Placements() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> px(0, kW), py(0, kH);
  std::uniform_int_distribution<int> sz(48, 128), kind(0, 3), order(0, 9);
  std::vector<Placement> out;
  out.reserve(kSprites);
  // A braced list is evaluated from left to right, so the random numbers are drawn in a set order.
  // Changing that order changes the whole layout.
  for (int i = 0; i < kSprites; ++i) out.push_back({px(rng), py(rng), sz(rng), kind(rng), order(rng)});
  return out;
}

// The engine's scene: a background, the sprites, an overlay canvas with 20 panels.
struct EngineScene {
  std::unique_ptr<sdl::SdlPlatform> sdl;
  null::ManualClock clock;
  null::ScriptedInput input;
  // Declared after the platform, clock and input it is given pointers to, so it is destroyed
  // before them.
  std::unique_ptr<Engine> engine;

  EngineScene() {
    sdl::SdlOptions o;
    o.headless = true;
    o.width = kW;
    o.height = kH;
    o.dataDir = "/tmp/peekfind-bench-render";
    sdl = std::make_unique<sdl::SdlPlatform>(o);
    Platform p = sdl->platform();
    // Clock and input are replaced by ones the benchmark drives, so game time moves only in Frame
    // and no real input gets in.
    p.clock = &clock;
    p.input = &input;
    engine = std::make_unique<Engine>(p);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>([](Camera& c) { c.orthographicSize = kH / 200.0f; });  // 100 px per unit
    SpritePtr bg = Sprites::FromBitmap(Background(), "bg");
    GameObject* b = GameObject::Create("Background");
    b->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
      r.sprite = bg;
      // Below the sprites, whose orders run from 0 to 9.
      r.sortingOrder = -10;
    });
    SpritePtr kinds[4] = {
        Sprites::FromBitmap(Disc(128, 230, 60, 60), "a"), Sprites::FromBitmap(Disc(128, 60, 200, 60), "b"),
        Sprites::FromBitmap(Disc(128, 60, 60, 230), "c"), Sprites::FromBitmap(Disc(128, 230, 200, 40), "d")};
    for (const Placement& pl : Placements()) {
      GameObject* go = GameObject::Create("item");
      // Moves the origin to the middle of the screen and turns pixels into units: pixel (1060,
      // 540) becomes (1, 0).
      go->transform()->SetPosition({(pl.x - kW / 2.0f) / 100.0f, (pl.y - kH / 2.0f) / 100.0f, 0});
      // The disc pictures are 128 pixels wide, so a size of 64 gives a scale of 0.5.
      go->transform()->SetLocalScale({pl.size / 128.0f, pl.size / 128.0f, 1});
      go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = kinds[pl.kind];
        r.sortingOrder = pl.order;
      });
    }
    SpritePtr panel = Sprites::FromBitmap(Panel(), "panel");
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < kPanels; ++i) {
      GameObject* e = GameObject::Create<RectTransform>("panel", canvas->transform());
      auto* rt = static_cast<RectTransform*>(e->transform());
      // With anchors and pivot at the lower left corner, the position set below is the distance of
      // the panel's own lower left corner from the canvas's.
      rt->SetAnchors({0, 0}, {0, 0});
      rt->SetPivot({0, 0});
      rt->SetSizeDelta({160, 80});
      int column = i % 10, row = i / 10;
      // Ten columns 188 apart, the last ending at 1872, and two rows at 20 and 980, the upper
      // ending at 1060, so all panels fit on the screen.
      rt->SetAnchoredPosition({20.0f + static_cast<float>(column) * 188.0f, 20.0f + static_cast<float>(row) * 960.0f});
      e->AddComponent<Image>([&](Image& im) { im.SetSprite(panel); });
    }
    Frame();  // first frame: Awake/Start, layout
    // To look at the frame being measured: PEEKFIND_BENCH_FRAME=/path/frame.png
    if (const char* path = std::getenv("PEEKFIND_BENCH_FRAME")) {
      // The capture has to be requested before the frame it is meant for, so one more frame is run
      // and then read back.
      sdl->renderer()->CaptureNextFrame();
      Frame();
      if (auto img = sdl->renderer()->ReadPixels()) sdl->renderer()->SavePng(*img, path, nullptr);
    }
  }
  // The clock and the tick advance by the same step and should be changed together.
  void Frame() {
    clock.now += 1.0 / 60;
    engine->Tick(1.0f / 60);
  }
};

// The same pictures through SDL directly, on the same kind of renderer.
struct PlainScene {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* bg = nullptr;
  SDL_Texture* kinds[4] = {};
  SDL_Texture* panel = nullptr;
  std::vector<Placement> placements = Placements();

  // The row length is width * 4 because RGBA32 holds four bytes per pixel, in the order Bitmap
  // stores them. Blending is switched on explicitly; without it the transparent corners of the
  // discs would overwrite the picture.
  SDL_Texture* Upload(const Bitmap& b) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, b.width, b.height);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_UpdateTexture(t, nullptr, b.rgba.data(), b.width * 4);
    return t;
  }
  PlainScene() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    bg = Upload(Background());
    kinds[0] = Upload(Disc(128, 230, 60, 60));
    kinds[1] = Upload(Disc(128, 60, 200, 60));
    kinds[2] = Upload(Disc(128, 60, 60, 230));
    kinds[3] = Upload(Disc(128, 230, 200, 40));
    panel = Upload(Panel());
    // Drawing order as the engine sorts it: by order, then placement.
    std::stable_sort(placements.begin(), placements.end(),
                     [](const Placement& a, const Placement& b) { return a.order < b.order; });
  }
  ~PlainScene() {
    // This also frees the textures made with the renderer, so they are not destroyed one by one.
    // The surface goes last because the renderer draws into it.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // Follows the engine scene's layers: background, sprites by order, then panels on top.
  void Frame() {
    SDL_SetRenderDrawColor(renderer, 50, 150, 230, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, bg, nullptr, nullptr);
    for (const Placement& p : placements) {
      // Turns a centre measured from the bottom into a top left corner: y 1000 with size 100 gives
      // 1080 - 1000 - 50 = 30.
      SDL_FRect d{p.x - p.size / 2.0f, kH - p.y - p.size / 2.0f, static_cast<float>(p.size),
                  static_cast<float>(p.size)};
      SDL_RenderCopyF(renderer, kinds[p.kind], nullptr, &d);
    }
    for (int i = 0; i < kPanels; ++i) {
      int column = i % 10, row = i / 10;
      // The same flip for the panels, less their height of 80: the lower row starts at 980 and the
      // upper one at 20.
      SDL_FRect d{20.0f + static_cast<float>(column) * 188.0f, kH - (20.0f + static_cast<float>(row) * 960.0f) - 80,
                  160, 80};
      SDL_RenderCopyF(renderer, panel, nullptr, &d);
    }
    // Also flushes draw calls SDL may have queued, so their cost falls inside the measured frame.
    SDL_RenderPresent(renderer);
  }
};

void BM_EngineFrame(benchmark::State& state) {
  // Setup and the first frame happen in the constructor, outside the timed loop.
  EngineScene scene;
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

void BM_PlainSdlFrame(benchmark::State& state) {
  PlainScene scene;
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_PlainSdlFrame)->Unit(benchmark::kMillisecond);

// Both loops in turns, so drift of the machine affects both alike.
void BM_FrameRatio(benchmark::State& state) {
  EngineScene ours;
  PlainScene plain;
  using Clock = std::chrono::steady_clock;
  double oursTime = 0, plainTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ours.Frame();
    auto t1 = Clock::now();
    plain.Frame();
    auto t2 = Clock::now();
    oursTime += std::chrono::duration<double, std::milli>(t1 - t0).count();
    plainTime += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  // The time the library reports for this benchmark covers both frames together; the separate
  // means are in these counters. The ratio is taken from the totals, so 12 ms against 10 ms gives
  // 1.2.
  double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursTime / n;
  state.counters["plain_ms"] = plainTime / n;
  state.counters["ratio"] = plainTime > 0 ? oursTime / plainTime : 0;
}
BENCHMARK(BM_FrameRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
