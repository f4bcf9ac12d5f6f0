// Drawn frames of the busiest level of the built content at 1280 x 720 on the software renderer,
// played through by the autoplayer (as scripts/bench's timed run plays it), beside the same frames
// drawn by plain SDL calls in the same run: every frame's draw calls are recorded as the engine
// makes them and then drawn again straight through SDL on the same renderer, from the same
// textures, as a minimal SDL program would (a picture reaching past the screen given as its
// visible part, rectangles as copies, other triangles as geometry).
//
// Counters: the whole frame (game logic and drawing) and its drawing alone, mean and 99th
// percentile, and the plain SDL drawing of the same frames; the slowest drawing of a level's first
// view (in the frame that builds it, which is not one of the frames timed). The content folder is
// $PEEKFIND_CONTENT, else the build's own; without built content the benchmark skips.
// $PEEKFIND_BENCH_FRAMES names a file that gets one line per frame (its number in the play, the
// whole frame, its drawing, the plain SDL drawing, and the kept tiles made in it), to find what
// the slowest frames spend their time on.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "backends/sdl/QuadCopy.h"
#include "backends/sdl/ScaledCopies.h"
#include "backends/sdl/SdlPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kW = 1280, kH = 720;

/// The engine's renderer, passed through, keeping the frame's calls and timing its drawing.
struct Recorder : IRenderer {
  struct Call {
    bool rect = false;
    TextureId texture = 0;
    Rect source, dest;
    Color tint;
    bool flipX = false, flipY = false;
    DrawCall draw;
  };
  sdl::SdlRenderer* to = nullptr;
  std::vector<Call> calls;
  Color clear;
  Clock::time_point begun;
  double drawMs = 0;

  int width() const override { return to->width(); }
  int height() const override { return to->height(); }
  TextureId CreateTexture(const Bitmap& image) override { return to->CreateTexture(image); }
  void UpdateTexture(TextureId id, const Bitmap& image) override { to->UpdateTexture(id, image); }
  void DestroyTexture(TextureId id) override { to->DestroyTexture(id); }
  std::optional<Bitmap> LoadImage(const std::string& path, std::string* error) override {
    return to->LoadImage(path, error);
  }
  void BeginFrame(Color c) override {
    calls.clear();
    clear = c;
    begun = Clock::now();
    to->BeginFrame(c);
  }
  void Draw(const DrawCall& call) override {
    Call c;
    c.draw = call;
    calls.push_back(std::move(c));
    to->Draw(call);
  }
  void DrawRect(TextureId texture, const Rect& source, const Rect& dest, Color tint, bool flipX, bool flipY) override {
    calls.push_back({true, texture, source, dest, tint, flipX, flipY, {}});
    to->DrawRect(texture, source, dest, tint, flipX, flipY);
  }
  void EndFrame() override {
    to->EndFrame();
    drawMs = std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
  }
  std::optional<Bitmap> ReadPixels() override { return to->ReadPixels(); }
  bool SavePng(const Bitmap& image, const std::string& path, std::string* error) override {
    return to->SavePng(image, path, error);
  }
};

Uint8 To8(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

/// A copy as a plain SDL program gives it: the visible part of a picture reaching past the screen
/// (whole texels, so the scale stays), the rest as it is.
void PlainCopy(SDL_Renderer* r, SDL_Texture* t, SDL_Rect s, SDL_FRect d, Color tint, bool flipX, bool flipY) {
  SDL_SetTextureColorMod(t, To8(tint.r), To8(tint.g), To8(tint.b));
  SDL_SetTextureAlphaMod(t, To8(tint.a));
  if (!flipX && !flipY && s.w > 0 && s.h > 0) {
    float kx = d.w / static_cast<float>(s.w), ky = d.h / static_cast<float>(s.h);
    auto cut = [](float d0, float dl, float k, int& s0, int& sl, float limit, float& o0, float& ol) {
      float v0 = std::max(d0, 0.0f), v1 = std::min(d0 + dl, limit);
      if (v0 == d0 && v1 == d0 + dl) {
        o0 = d0, ol = dl;
        return v1 > v0;
      }
      int t0 = s0 + static_cast<int>(std::floor((v0 - d0) / k)), t1 = s0 + static_cast<int>(std::ceil((v1 - d0) / k));
      t1 = std::min(t1, s0 + sl);
      o0 = d0 + static_cast<float>(t0 - s0) * k, ol = static_cast<float>(t1 - t0) * k;
      s0 = t0, sl = t1 - t0;
      return sl > 0;
    };
    SDL_FRect o;
    if (!cut(d.x, d.w, kx, s.x, s.w, kW, o.x, o.w) || !cut(d.y, d.h, ky, s.y, s.h, kH, o.y, o.h)) return;
    SDL_RenderCopyF(r, t, &s, &o);
    return;
  }
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(r, t, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

/// The recorded frame drawn again by plain SDL calls on the same renderer.
void DrawPlain(sdl::SdlRenderer& sr, const Recorder& rec) {
  SDL_Renderer* r = sr.raw();
  float h = static_cast<float>(kH);
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, To8(rec.clear.r), To8(rec.clear.g), To8(rec.clear.b), 255);
  SDL_RenderClear(r);
  std::vector<SDL_Vertex> verts;
  for (const Recorder::Call& c : rec.calls) {
    if (c.rect) {
      SDL_RenderSetClipRect(r, nullptr);
      SDL_FRect d{c.dest.x, h - c.dest.yMax(), c.dest.width, c.dest.height};
      SDL_Texture* t = sr.texture(c.texture);
      if (!t) {
        SDL_SetRenderDrawColor(r, To8(c.tint.r), To8(c.tint.g), To8(c.tint.b), To8(c.tint.a));
        SDL_RenderFillRectF(r, &d);
        continue;
      }
      SDL_Rect s{static_cast<int>(c.source.x), static_cast<int>(c.source.y), static_cast<int>(c.source.width),
                 static_cast<int>(c.source.height)};
      PlainCopy(r, t, s, d, c.tint, c.flipX, c.flipY);
      continue;
    }
    const DrawCall& call = c.draw;
    if (call.clip) {
      SDL_Rect clip{static_cast<int>(std::floor(call.clip->x)), static_cast<int>(std::floor(h - call.clip->yMax())),
                    static_cast<int>(std::ceil(call.clip->width)), static_cast<int>(std::ceil(call.clip->height))};
      SDL_RenderSetClipRect(r, &clip);
    } else {
      SDL_RenderSetClipRect(r, nullptr);
    }
    SDL_Texture* t = sr.texture(call.texture);
    int texW = 0, texH = 0;
    if (t) SDL_QueryTexture(t, nullptr, nullptr, &texW, &texH);
    verts.clear();
    auto flush = [&] {
      if (!verts.empty()) SDL_RenderGeometry(r, t, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
      verts.clear();
    };
    for (size_t i = 0; i < call.vertices.size();) {
      sdl::QuadCopy q;
      if (t && i + 6 <= call.vertices.size() && sdl::AsCopy(&call.vertices[i], texW, texH, h, q)) {
        flush();
        PlainCopy(r, t, q.src, q.dst, call.vertices[i].color, q.flipX, q.flipY);
        i += 6;
        continue;
      }
      for (size_t end = std::min(i + 3, call.vertices.size()); i < end; ++i) {
        const Vertex& v = call.vertices[i];
        verts.push_back({{v.position.x, h - v.position.y},
                         {To8(v.color.r), To8(v.color.g), To8(v.color.b), To8(v.color.a)},
                         {v.uv.x, v.uv.y}});
      }
    }
    flush();
  }
  SDL_RenderSetClipRect(r, nullptr);
  SDL_RenderPresent(r);
}

// The game drawing at 1280 x 720 through the recorder.
struct DrawnGame {
  Recorder recorder;
  bench_game::BenchGame game;

  explicit DrawnGame(const std::string& content)
      : game(content, {.dataName = "peekfind_bench_game_frame",
                       .width = kW,
                       .height = kH,
                       .drawFrames = true,
                       .renderer = [this](sdl::SdlRenderer* sdl) {
                         recorder.to = sdl;
                         return &recorder;
                       }}) {}
};

double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0 : s / static_cast<double>(v.size());
}
double P99(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(v.size()))) - 1)];
}

void BM_BusiestLevelDrawnFrame(benchmark::State& state) {
  Log::SetEchoLevel(LogLevel::Error);
  std::string content = bench_game::ContentDir();
  if (content.empty()) {
    state.SkipWithError("no built content: build the content target or set PEEKFIND_CONTENT");
    return;
  }
  DrawnGame drawn(content);
  bench_game::BenchGame& game = drawn.game;
  if (!game.level) {
    state.SkipWithError("no levels in the content");
    return;
  }
  std::vector<double> frame, draw, plain;
  std::ofstream frames;
  if (const char* path = std::getenv("PEEKFIND_BENCH_FRAMES")) {
    frames.open(path);
    frames << "frame\tframe_ms\tdraw_ms\tplain_ms\ttiles_made\n";
  }
  const sdl::ScaledCopies* kept = game.sdl->renderer()->scaledCopies();
  // The frame the level is built in draws its first view: its drawing, kept apart.
  std::vector<double> first;
  auto build = [&] {
    int64_t madeBefore = kept ? kept->tilesMade() : 0;
    game.Build();
    first.push_back(drawn.recorder.drawMs);
    if (frames.is_open())
      frames << -1 << '\t' << 0 << '\t' << first.back() << '\t' << 0 << '\t'
             << (kept ? kept->tilesMade() : 0) - madeBefore << '\n';
  };
  build();
  double playStart = game.engine->time();
  int inPlay = 0;
  for (auto _ : state) {
    if (game.Complete() || game.engine->time() - playStart > 120) {
      state.PauseTiming();
      build();
      playStart = game.engine->time();
      inPlay = 0;
      state.ResumeTiming();
    }
    int64_t madeBefore = kept ? kept->tilesMade() : 0;
    auto t0 = Clock::now();
    game.Step();
    auto t1 = Clock::now();
    int64_t made = (kept ? kept->tilesMade() : 0) - madeBefore;
    DrawPlain(*game.sdl->renderer(), drawn.recorder);
    auto t2 = Clock::now();
    frame.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    draw.push_back(drawn.recorder.drawMs);
    plain.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    if (frames.is_open())
      frames << inPlay << '\t' << frame.back() << '\t' << draw.back() << '\t' << plain.back() << '\t' << made << '\n';
    ++inPlay;
  }
  state.SetLabel(game.level->id);
  state.counters["frame_ms"] = Mean(frame);
  state.counters["frame_p99_ms"] = P99(frame);
  state.counters["draw_ms"] = Mean(draw);
  state.counters["draw_p99_ms"] = P99(draw);
  state.counters["plain_ms"] = Mean(plain);
  state.counters["plain_p99_ms"] = P99(plain);
  state.counters["first_draw_ms"] = *std::max_element(first.begin(), first.end());
}
// Ten seconds of game time: a whole play of the level (start dialogue, every find) and more.
BENCHMARK(BM_BusiestLevelDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
