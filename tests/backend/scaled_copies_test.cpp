// Big pictures on the software renderer are drawn from copies kept at the size they are drawn:
// the frame must look as SDL's own scaled copy does, at every zoom and position, and must follow
// the picture and the zoom when either changes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backends/sdl/ScaledCopies.h"
#include "engine/core/Engine.h"
#include "tests/support/OffscreenWorld.h"

using namespace engine;
using engine::sdl::ScaledCopies;
using engine::sdl::ScaleWindow;

namespace {

constexpr int kW = 640, kH = 360;

/// A picture with detail in both directions (gradients, stripes, a grid of dots), opaque unless
/// `holes`, where some texels are half transparent.
Bitmap Picture(int w, int h, int seed, bool holes = false) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>((x * 255) / w);
      p[1] = static_cast<uint8_t>(((x / 9 + y / 7 + seed) % 2) ? 230 : 30);
      p[2] = static_cast<uint8_t>((y * 255) / h ^ (seed * 40));
      p[3] = holes && (x / 16 + y / 16) % 3 == 0 ? 128 : 255;
    }
  return b;
}

struct Placement {
  const char* what;
  float x, y, w, h;  // target pixels, origin top-left
  bool kept = true;  // drawn from a kept copy untinted (scaled)
};

// Zoomed out and in, on the screen and reaching past every edge (on whole pixels: SDL cuts a
// copy's place to them as it likes, the kept copies round it).
const std::vector<Placement> kPlacements = {
    {"whole picture smaller, inside", 20, 11, 480, 270},
    {"larger, past every edge", -333, -201, 1500, 844},
    {"a little larger, past the left and top", -57, -12, 760, 427},
    {"much smaller", 300, 100, 200, 113},
    {"unscaled, past the right", 100, 0, 800, 450, false},
};

/// The same copy drawn by SDL's software renderer directly, as a plain SDL program would.
Bitmap PlainSdl(const Bitmap& picture, const Placement& p, SDL_Color tint, Uint8 clear = 0) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture.width,
                                     picture.height);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  SDL_UpdateTexture(t, nullptr, picture.rgba.data(), picture.width * 4);
  SDL_SetRenderDrawColor(r, clear, clear, clear, 255);
  SDL_RenderClear(r);
  SDL_FRect d{p.x, p.y, p.w, p.h};
  SDL_RenderCopyF(r, t, nullptr, &d);
  SDL_RenderPresent(r);
  Bitmap out;
  out.width = kW;
  out.height = kH;
  out.rgba.resize(static_cast<size_t>(kW) * kH * 4);
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), kW * 4);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  return out;
}

/// The largest difference of one channel, leaving out a band of `border` pixels around the
/// picture's edges (where a copy cut at the screen and one made whole round its edge apart).
int MaxDiffInside(const Bitmap& a, const Bitmap& b, const Placement& p, int border) {
  int worst = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      bool edge = std::fabs(x - p.x) < border || std::fabs(x - (p.x + p.w)) < border || std::fabs(y - p.y) < border ||
                  std::fabs(y - (p.y + p.h)) < border;
      if (edge) continue;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.Pixel(x, y)[c] - b.Pixel(x, y)[c]));
    }
  return worst;
}

struct World {
  testing_support::OffscreenWorld w{kW, kH};
  TextureId texture = 0;
  Placement at{};
  Color tint = Color::white();
  std::vector<Vertex> turned;  // drawn over it when given: two triangles (target pixels, y up)
  explicit World(const Bitmap& picture) {
    texture = w.renderer().CreateTexture(picture);
    w.engine->clearColor = Color::black();
    w.engine->AddSystem(FramePhase::Draw, [this] {
      // DrawRect takes the target with its origin at the bottom left.
      Rect dest{at.x, kH - at.y - at.h, at.w, at.h};
      w.renderer().DrawRect(texture, {0, 0, 800, 450}, dest, tint, false, false);
      if (turned.empty()) return;
      DrawCall call;
      call.texture = texture;
      call.vertices = turned;
      w.renderer().Draw(call);
    });
  }
  Bitmap Frame(const Placement& p) {
    at = p;
    auto img = w.Frame();
    EXPECT_TRUE(img.has_value());
    return img ? *img : Bitmap{};
  }
  int64_t made() const { return w.sdl->renderer()->scaledCopies()->tilesMade(); }
  /// A frame as the game draws one nobody keeps (not a screenshot), read back from the target.
  Bitmap Unkept(const Placement& p) {
    at = p;
    w.Step();
    auto img = w.renderer().ReadPixels();
    EXPECT_TRUE(img.has_value());
    return img ? *img : Bitmap{};
  }
};

}  // namespace

// Any window of a scaled picture has the pixels the whole scaled picture has there, so tiles
// made one by one meet without a seam.
TEST(ScaledCopies, WindowsOfAScaledPictureAgreeWithTheWhole) {
  Bitmap pic = Picture(97, 61, 3);
  SDL_Rect all{0, 0, 97, 61}, inner{5, 7, 80, 40};
  struct Case {
    SDL_Rect src;
    int w, h;
  };
  for (const Case& c : {Case{all, 300, 170}, Case{all, 41, 23}, Case{inner, 97, 61}, Case{all, 97, 61}}) {
    std::vector<uint8_t> whole(static_cast<size_t>(c.w) * c.h * 4);
    ScaleWindow(pic.rgba.data(), pic.width * 4, c.src, c.w, c.h, 0, 0, c.w, c.h, whole.data(), c.w * 4);
    for (int tile : {16, 23, 64}) {
      std::vector<uint8_t> part(static_cast<size_t>(tile) * tile * 4);
      for (int y0 = 0; y0 < c.h; y0 += tile)
        for (int x0 = 0; x0 < c.w; x0 += tile) {
          int w = std::min(tile, c.w - x0), h = std::min(tile, c.h - y0);
          ScaleWindow(pic.rgba.data(), pic.width * 4, c.src, c.w, c.h, x0, y0, w, h, part.data(), tile * 4);
          for (int y = 0; y < h; ++y)
            ASSERT_EQ(0, std::memcmp(&part[static_cast<size_t>(y) * tile * 4],
                                     &whole[(static_cast<size_t>(y0 + y) * c.w + x0) * 4], static_cast<size_t>(w) * 4))
                << c.w << "x" << c.h << ", tile " << tile << " at " << x0 << "," << y0 << ", row " << y;
        }
    }
  }
  // Unscaled is the picture itself; opaque pixels are reported as such.
  std::vector<uint8_t> same(pic.rgba.size());
  EXPECT_TRUE(ScaleWindow(pic.rgba.data(), pic.width * 4, all, 97, 61, 0, 0, 97, 61, same.data(), 97 * 4));
  EXPECT_EQ(same, pic.rgba);
  Bitmap holes = Picture(97, 61, 3, true);
  EXPECT_FALSE(ScaleWindow(holes.rgba.data(), holes.width * 4, all, 50, 30, 0, 0, 50, 30, same.data(), 50 * 4));
  // A few texels of one colour (a panel's stretched middle) stay that colour, every pixel of the
  // window and no further; one texel off makes it a gradient again.
  Bitmap flat = Picture(8, 8, 0);
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) std::memcpy(flat.Pixel(x, y), flat.Pixel(2, 2), 4);
  SDL_Rect middle{2, 2, 4, 4};
  std::vector<uint8_t> filled(static_cast<size_t>(40) * 30 * 4, 7);
  EXPECT_TRUE(ScaleWindow(flat.rgba.data(), 8 * 4, middle, 300, 170, 5, 9, 30, 20, filled.data(), 40 * 4));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      bool inside = x < 30 && y < 20;
      for (int c = 0; c < 4; ++c)
        ASSERT_EQ(filled[(static_cast<size_t>(y) * 40 + x) * 4 + c], inside ? flat.Pixel(2, 2)[c] : 7) << x << "," << y;
    }
  flat.Pixel(5, 5)[0] ^= 0xFF;
  ScaleWindow(flat.rgba.data(), 8 * 4, middle, 300, 170, 280, 150, 20, 20, filled.data(), 40 * 4);
  EXPECT_NE(filled[(static_cast<size_t>(19) * 40 + 19) * 4], flat.Pixel(2, 2)[0]);  // over the last texel
}

// The frame drawn from the kept copies looks as SDL's own scaled copy of the picture, at every
// zoom and position, opaque or not, tinted or not; and the kept copies are what drew it.
TEST(ScaledCopies, AFrameFromTheKeptCopiesLooksAsSdlsOwnCopy) {
  for (bool holes : {false, true}) {
    Bitmap pic = Picture(800, 450, 1, holes);
    World world(pic);
    for (Color tint : {Color::white(), Color(1.0f, 0.5f, 0.25f, 0.6f)}) {
      world.tint = tint;
      for (const Placement& p : kPlacements) {
        int64_t before = world.made();
        Bitmap ours = world.Frame(p);
        auto to8 = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
        Bitmap plain = PlainSdl(pic, p, {to8(tint.r), to8(tint.g), to8(tint.b), to8(tint.a)});
        SCOPED_TRACE(std::string(p.what) + (holes ? ", half transparent holes" : "") +
                     (tint == Color::white() ? "" : ", tinted"));
        // A tinted copy is kept even unscaled: SDL blends a tinted copy slowly.
        EXPECT_EQ(world.made() > before, p.kept || !(tint == Color::white())) << "drawn from a kept copy";
        EXPECT_LT(testing_support::MeanAbsDiff(ours, plain), 1.0);
        EXPECT_LE(MaxDiffInside(ours, plain, p, 2), 12);
      }
    }
  }
}

// A new zoom makes the copy anew, a pan at the same zoom only the tiles that came into view, and
// a changed picture shows at once.
TEST(ScaledCopies, TheKeptCopyFollowsTheZoomAndThePicture) {
  Bitmap first = Picture(800, 450, 1), second = Picture(800, 450, 2);
  World world(first);
  const Placement zoomedIn{"zoomed in", -400, -200, 1600, 900};
  world.Frame(zoomedIn);
  int64_t made = world.made();
  ASSERT_GT(made, 0);

  // The same zoom again, and a pan by a fraction of a pixel: nothing new to make.
  world.Frame(zoomedIn);
  world.Frame({"a hair further", -400.4f, -199.8f, 1600.0f, 900.0f});
  EXPECT_EQ(world.made(), made);

  // A pan makes only the tiles that came into view: of the 4 x 3 on the screen, 8 are new.
  const Placement panned{"panned", -900, -500, 1600, 900};
  Bitmap moved = world.Frame(panned);
  EXPECT_EQ(world.made() - made, 8);
  EXPECT_LT(testing_support::MeanAbsDiff(moved, PlainSdl(first, panned, {255, 255, 255, 255})), 1.0);

  // Another zoom: what shows is the picture at that zoom, not the old copy.
  const Placement zoomedOut{"zoomed out", 10, 5, 600, 337};
  Bitmap out = world.Frame(zoomedOut);
  EXPECT_LT(testing_support::MeanAbsDiff(out, PlainSdl(first, zoomedOut, {255, 255, 255, 255})), 1.0);

  // A new picture in the same texture (the same size): it shows, at both zooms.
  world.w.renderer().UpdateTexture(world.texture, second);
  for (const Placement& p : {zoomedOut, zoomedIn}) {
    SCOPED_TRACE(p.what);
    Bitmap now = world.Frame(p);
    EXPECT_LT(testing_support::MeanAbsDiff(now, PlainSdl(second, p, {255, 255, 255, 255})), 1.0);
  }
}

// A long pan across a picture drawn large makes many more tiles than may be kept: those panned
// out of view, and the spare ones, go, the longest unseen first, so memory stays within the
// budget however long the pan; the tiles in view stay.
TEST(ScaledCopies, TheKeptTilesStayWithinTheirBudget) {
  Bitmap pic = Picture(800, 450, 3);
  World world(pic);
  const ScaledCopies* copies = world.w.sdl->renderer()->scaledCopies();
  int64_t most = 0;
  Placement p{"panned", 0, 0, 9600, 5400};
  for (int step = 0; step < 120; ++step) {
    // Along rows of the picture, a screen's height down after each.
    p.x = -240.0f * static_cast<float>(step % 30);
    p.y = -360.0f * static_cast<float>(step / 30);
    world.Frame(p);
    most = std::max(most, copies->bytesHeld());
  }
  EXPECT_GT(world.made(), 2 * ScaledCopies::kBudgetBytes / (4 * ScaledCopies::kTile * ScaledCopies::kTile))
      << "the pan made more tiles than the budget holds";
  EXPECT_LE(most, ScaledCopies::kBudgetBytes);
  // What is in view stays: the same frame again makes nothing.
  int64_t made = world.made();
  world.Frame(p);
  EXPECT_EQ(world.made(), made);
}

// A turned picture (two triangles of a rotated rectangle) is drawn from an image kept at its
// shape: where SDL's own triangles fill it looks the same (apart from its smoothed edges), a pan
// reuses the image, and another turn makes it anew.
TEST(ScaledCopies, ATurnedPictureLooksAsSdlsOwnTriangles) {
  Bitmap pic = Picture(256, 256, 5);
  for (size_t i = 0; i < pic.rgba.size(); i += 4) pic.rgba[i + 1] = static_cast<uint8_t>(i / 4 % 256);  // smooth
  testing_support::OffscreenWorld w(kW, kH);
  TextureId texture = w.renderer().CreateTexture(pic);
  w.engine->clearColor = Color::black();
  float angle = 0.35f, cx = 300, cy = 180;
  auto corners = [&](float a, float x, float y) {
    // Corners of a 200 x 140 rectangle turned by `a` about (x, y), target pixels with y up.
    std::vector<Vertex> v;
    auto at = [&](float u, float t) {
      float dx = (u - 0.5f) * 200, dy = (0.5f - t) * 140;
      return Vertex{
          {x + dx * std::cos(a) - dy * std::sin(a), y + dx * std::sin(a) + dy * std::cos(a)}, {u, t}, Color::white()};
    };
    Vertex p00 = at(0, 0), p10 = at(1, 0), p11 = at(1, 1), p01 = at(0, 1);
    v = {p00, p10, p11, p00, p11, p01};
    return v;
  };
  w.engine->AddSystem(FramePhase::Draw, [&] {
    DrawCall call;
    call.texture = texture;
    call.vertices = corners(angle, cx, cy);
    w.renderer().Draw(call);
  });
  auto plain = [&](float a, float x, float y) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 256, 256);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_UpdateTexture(t, nullptr, pic.rgba.data(), 256 * 4);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    std::vector<SDL_Vertex> sv;
    for (const Vertex& v : corners(a, x, y))
      sv.push_back({{v.position.x, kH - v.position.y}, {255, 255, 255, 255}, {v.uv.x, v.uv.y}});
    SDL_RenderGeometry(r, t, sv.data(), static_cast<int>(sv.size()), nullptr, 0);
    SDL_RenderPresent(r);
    Bitmap out;
    out.width = kW;
    out.height = kH;
    out.rgba.resize(static_cast<size_t>(kW) * kH * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), kW * 4);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return out;
  };
  auto made = [&] { return w.sdl->renderer()->scaledCopies()->tilesMade(); };
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    auto ours = w.Frame();
    ASSERT_TRUE(ours.has_value());
    Bitmap theirs = plain(angle, cx, cy);
    // Edges differ by up to a pixel's coverage; the inside by filtering and the half pixel the
    // image's place is rounded by.
    EXPECT_LT(testing_support::MeanAbsDiff(*ours, theirs), 1.5);
  };
  check("turned");
  int64_t first = made();
  EXPECT_EQ(first, 1);
  cx = 312, cy = 171;
  check("panned");
  EXPECT_EQ(made(), first);
  angle = -0.5f;
  check("turned the other way");
  EXPECT_EQ(made(), first + 1);
}

// A translucent fill (a dimming veil) is blended into the target directly: every pixel as SDL's
// own blend of a filled rectangle, in the surface formats of a window as well as off screen; and
// through the renderer, over what was drawn before it and under what comes after.
TEST(ScaledCopies, ATranslucentFillBlendsAsSdlsOwn) {
  using engine::sdl::BlendFill;
  Bitmap pic = Picture(97, 61, 4, true);
  struct Fill {
    SDL_Color color;
    SDL_Rect area;
  };
  const std::vector<Fill> fills = {
      {{0, 0, 0, 138}, {0, 0, 97, 61}},          // the veil over everything
      {{255, 255, 255, 1}, {10, 5, 40, 30}},     // barely there
      {{200, 30, 99, 254}, {-20, -9, 60, 40}},   // nearly opaque, past the top left
      {{13, 250, 128, 77}, {80, 50, 100, 100}},  // past the bottom right
  };
  for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (const Fill& f : fills) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " alpha " + std::to_string(f.color.a));
      SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 97, 61, 32, format);
      SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, 97, 61, 32, format);
      for (SDL_Surface* s : {ours, sdls})
        SDL_ConvertPixels(97, 61, SDL_PIXELFORMAT_RGBA32, pic.rgba.data(), 97 * 4, format, s->pixels, s->pitch);
      SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdls);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r, f.color.r, f.color.g, f.color.b, f.color.a);
      SDL_RenderFillRect(r, &f.area);
      SDL_RenderPresent(r);
      ASSERT_TRUE(BlendFill(ours, f.area, f.color));
      // The padding byte of a format without alpha is no pixel's colour.
      Uint32 mask = ours->format->Rmask | ours->format->Gmask | ours->format->Bmask | ours->format->Amask;
      for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x) {
          Uint32 a = static_cast<Uint32*>(ours->pixels)[y * ours->pitch / 4 + x];
          Uint32 b = static_cast<Uint32*>(sdls->pixels)[y * sdls->pitch / 4 + x];
          ASSERT_EQ(a & mask, b & mask) << x << "," << y;
        }
      SDL_DestroyRenderer(r);
      SDL_FreeSurface(ours);
      SDL_FreeSurface(sdls);
    }
  }

  // In a frame: a picture, the veil, and a picture over the veil.
  testing_support::OffscreenWorld w(kW, kH);
  TextureId texture = w.renderer().CreateTexture(pic);
  w.engine->clearColor = Color::black();
  w.engine->AddSystem(FramePhase::Draw, [&] {
    w.renderer().DrawRect(texture, {0, 0, 97, 61}, {100, 100, 97, 61}, Color::white(), false, false);
    w.renderer().DrawRect(0, {}, {50.6f, 80.2f, 300.9f, 200}, Color(0.1f, 0.2f, 0.3f, 0.6f), false, false);
    w.renderer().DrawRect(texture, {0, 0, 97, 61}, {150, 120, 97, 61}, Color::white(), false, false);
  });
  auto ours = w.Frame();
  ASSERT_TRUE(ours.has_value());
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 97, 61);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_UpdateTexture(t, nullptr, pic.rgba.data(), 97 * 4);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  // Target y runs down: DrawRect's places are from the bottom left.
  SDL_Rect first{100, kH - 161, 97, 61}, second{150, kH - 181, 97, 61};
  SDL_RenderCopy(r, t, nullptr, &first);
  SDL_SetRenderDrawColor(r, 26, 51, 77, 153);
  SDL_FRect veil{50.6f, kH - 280.2f, 300.9f, 200};
  SDL_RenderFillRectF(r, &veil);
  SDL_RenderCopy(r, t, nullptr, &second);
  SDL_RenderPresent(r);
  Bitmap plain;
  plain.width = kW;
  plain.height = kH;
  plain.rgba.resize(static_cast<size_t>(kW) * kH * 4);
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, plain.rgba.data(), kW * 4);
  for (size_t i = 3; i < plain.rgba.size(); i += 4) plain.rgba[i] = 255;
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  EXPECT_EQ(testing_support::MeanAbsDiff(*ours, plain), 0.0);
}

// A view needing more tiles than a frame may make is drawn whole all the same: the tiles (and a
// turned picture) beyond the frame's share from their nearest texels (the right colours, a little
// rough), made properly in the next frames, after which the frame is the very one drawn at once.
// A kept frame (a screenshot) is drawn at once whatever it costs.
TEST(ScaledCopies, TilesBeyondAFramesShareAreMadeInTheNextFrames) {
  const Placement zoomed{"zoomed in, 3 x 3 tiles in view", -333, -201, 1500, 844};
  // A frame's share: five whole tiles (the turned picture's painting counts for most of one).
  constexpr int kShare = 5;
  constexpr int64_t kTilePixels = ScaledCopies::kTile * ScaledCopies::kTile;
  std::vector<Vertex> turned;
  {
    auto at = [](float u, float t) {
      float dx = (u - 0.5f) * 200, dy = (0.5f - t) * 140, a = 0.35f;
      return Vertex{{300 + dx * std::cos(a) - dy * std::sin(a), 180 + dx * std::sin(a) + dy * std::cos(a)},
                    {u, t},
                    Color::white()};
    };
    Vertex p00 = at(0, 0), p10 = at(1, 0), p11 = at(1, 1), p01 = at(0, 1);
    turned = {p00, p10, p11, p00, p11, p01};
  }
  for (bool holes : {false, true})
    for (Color tint : {Color::white(), Color(1.0f, 0.5f, 0.25f, 0.6f)}) {
      SCOPED_TRACE(std::string(holes ? "half transparent holes" : "opaque") +
                   (tint == Color::white() ? "" : ", tinted"));
      Bitmap pic = Picture(800, 450, 1, holes);
      Bitmap whole;
      {  // one engine at a time
        World once(pic);
        once.tint = tint;
        once.turned = turned;
        once.w.renderer().scaledCopies()->makePixelsPerFrame = kShare * kTilePixels;
        whole = once.Frame(zoomed);
        EXPECT_EQ(once.made(), 9 + 1) << "a kept frame makes every tile in view, and the turned image";
      }

      World spread(pic);
      spread.tint = tint;
      spread.turned = turned;
      ScaledCopies* copies = spread.w.renderer().scaledCopies();
      copies->makePixelsPerFrame = kShare * kTilePixels;
      Bitmap first = spread.Unkept(zoomed);
      EXPECT_LE(copies->pixelsMadeLastFrame(), kShare * kTilePixels);
      EXPECT_EQ(copies->tilesRough(), 9 + 1 - spread.made());
      EXPECT_GT(testing_support::MeanAbsDiff(first, whole), 0.0);
      EXPECT_LT(testing_support::MeanAbsDiff(first, whole), 6.0) << "the rough tiles are the picture, roughly";
      Bitmap last;
      for (int frame = 1; frame < 8; ++frame) {
        last = spread.Unkept(zoomed);
        EXPECT_LE(copies->pixelsMadeLastFrame(), kShare * kTilePixels) << "frame " << frame;
      }
      EXPECT_EQ(spread.made(), 9 + 1);
      EXPECT_EQ(copies->tilesRough(), 9 + 1 - kShare) << "each drawn rough once, only while it waited";
      EXPECT_EQ(last.rgba, whole.rgba) << "made late, the same as made at once";
    }
}

// A window's surface is usually XRGB: the kept copies are made in its order of colours, and look
// as SDL's own copies there as they do off screen, straight or turned.
TEST(ScaledCopies, KeptCopiesLookTheSameOnEveryTargetFormat) {
  Bitmap pic = Picture(800, 450, 1, true);
  const SDL_FRect d{-57, -12, 760, 427};
  SDL_Vertex turned[6];
  {
    auto at = [](float u, float v) {
      float dx = (u - 0.5f) * 200, dy = (v - 0.5f) * 140, a = 0.35f;
      return SDL_Vertex{{300 + dx * std::cos(a) - dy * std::sin(a), 180 + dx * std::sin(a) + dy * std::cos(a)},
                        {255, 255, 255, 255},
                        {u * 0.25f, v * 0.25f}};
    };
    SDL_Vertex p00 = at(0, 0), p10 = at(1, 0), p11 = at(1, 1), p01 = at(0, 1);
    SDL_Vertex six[6] = {p00, p10, p11, p00, p11, p01};
    std::copy(six, six + 6, turned);
  }
  for (SDL_Color tint : {SDL_Color{255, 255, 255, 255}, SDL_Color{255, 128, 64, 153}}) {
    Bitmap offscreen;  // kept copies on the off-screen format
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + (tint.g == 255 ? "" : ", tinted"));
      Bitmap frames[2];
      for (int kept = 0; kept < 2; ++kept) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 800, 450);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_UpdateTexture(t, nullptr, pic.rgba.data(), 800 * 4);
        SDL_SetRenderDrawColor(r, 40, 90, 140, 255);
        SDL_RenderClear(r);
        {
          ScaledCopies copies(r, format);
          if (kept) {
            ASSERT_TRUE(copies.Draw(t, {0, 0, 800, 450}, d, tint));
            ASSERT_TRUE(copies.DrawTurned(t, turned));
          } else {
            SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(t, tint.a);
            SDL_RenderCopyF(r, t, nullptr, &d);
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            SDL_RenderGeometry(r, t, turned, 6, nullptr, 0);
          }
          SDL_RenderPresent(r);
          frames[kept].width = kW;
          frames[kept].height = kH;
          frames[kept].rgba.resize(static_cast<size_t>(kW) * kH * 4);
          SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, frames[kept].rgba.data(), kW * 4);
          for (size_t i = 3; i < frames[kept].rgba.size(); i += 4) frames[kept].rgba[i] = 255;
        }
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(target);
      }
      // As the turned picture's own test: its edges are smoothed, and placed on whole pixels.
      EXPECT_LT(testing_support::MeanAbsDiff(frames[1], frames[0]), 1.5);
      if (offscreen.rgba.empty()) offscreen = frames[1];
      EXPECT_LT(testing_support::MeanAbsDiff(frames[1], offscreen), 0.05) << "the same colours as off screen";
    }
  }
}
