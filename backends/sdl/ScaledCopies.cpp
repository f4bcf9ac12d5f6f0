#include "backends/sdl/ScaledCopies.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::sdl {

namespace {

// Two channels of each pixel at once, each in a 16-bit lane: 255 * 256 still fits.
constexpr uint32_t kLanes = 0x00FF00FF;

/// a + (b - a) * f / 256 in every channel, rounded.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
  uint32_t g = 256 - f;
  uint32_t lo = ((a & kLanes) * g + (b & kLanes) * f + 0x00800080u) >> 8;
  uint32_t hi = (((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f + 0x00800080u) >> 8;
  return (lo & kLanes) | ((hi & kLanes) << 8);
}

/// Where output pixel `i` of `scaled` samples a run of `n` texels from `first`: the lower texel,
/// the next one (the same at the last texel) and the weight of the next, 0..255.
struct Sample {
  int t0, t1;
  uint32_t f;
};
Sample SampleAt(int i, int scaled, int first, int n) {
  // Pixel centres onto texel centres.
  double u = (i + 0.5) * n / scaled - 0.5;
  if (u <= 0) return {first, first, 0};
  if (u >= n - 1) return {first + n - 1, first + n - 1, 0};
  int t = static_cast<int>(u);
  auto f = static_cast<uint32_t>(std::lround((u - t) * 256.0));
  if (f >= 256) return {first + t + 1, first + t + 1, 0};
  return {first + t, first + t + 1, f};
}

}  // namespace

bool ScaleWindow(const uint8_t* pixels, int pitch, const SDL_Rect& src, int scaledW, int scaledH, int x0, int y0,
                 int w, int h, uint8_t* out, int outPitch) {
  if (w <= 0 || h <= 0 || scaledW <= 0 || scaledH <= 0 || src.w <= 0 || src.h <= 0) return true;
  thread_local std::vector<Sample> columns;
  columns.resize(static_cast<size_t>(w));
  for (int i = 0; i < w; ++i) columns[static_cast<size_t>(i)] = SampleAt(x0 + i, scaledW, src.x, src.w);
  uint32_t alpha = 0xFF;
  for (int j = 0; j < h; ++j) {
    Sample r = SampleAt(y0 + j, scaledH, src.y, src.h);
    const uint8_t* row0 = pixels + static_cast<ptrdiff_t>(r.t0) * pitch;
    const uint8_t* row1 = pixels + static_cast<ptrdiff_t>(r.t1) * pitch;
    uint8_t* dst = out + static_cast<ptrdiff_t>(j) * outPitch;
    for (int i = 0; i < w; ++i) {
      const Sample& c = columns[static_cast<size_t>(i)];
      uint32_t p00, p01, p10, p11;
      std::memcpy(&p00, row0 + c.t0 * 4, 4);
      std::memcpy(&p01, row0 + c.t1 * 4, 4);
      std::memcpy(&p10, row1 + c.t0 * 4, 4);
      std::memcpy(&p11, row1 + c.t1 * 4, 4);
      uint32_t v = Lerp(Lerp(p00, p01, c.f), Lerp(p10, p11, c.f), r.f);
      std::memcpy(dst + i * 4, &v, 4);
      alpha &= dst[i * 4 + 3];
    }
  }
  return alpha == 0xFF;
}

ScaledCopies::~ScaledCopies() {
  for (Copy& c : copies_) Drop(c.tiles);
  for (SDL_Texture* t : spare_) SDL_DestroyTexture(t);
}

int64_t ScaledCopies::pixelsHeld() const {
  int64_t n = 0;
  for (const Copy& c : copies_) n += static_cast<int64_t>(c.tiles.size()) * c.tileW * c.tileH;
  return n;
}

void ScaledCopies::Drop(std::vector<Tile>& tiles) {
  // A few whole tiles are kept for the next size (a pinch makes a screenful every frame).
  constexpr size_t kSpare = 48;
  for (Tile& t : tiles) {
    int w = 0, h = 0;
    SDL_QueryTexture(t.texture, nullptr, nullptr, &w, &h);
    if (w == kTile && h == kTile && spare_.size() < kSpare) spare_.push_back(t.texture);
    else SDL_DestroyTexture(t.texture);
  }
  tiles.clear();
}

SDL_Texture* ScaledCopies::TakeTexture(int w, int h) {
  if (w == kTile && h == kTile && !spare_.empty()) {
    SDL_Texture* t = spare_.back();
    spare_.pop_back();
    return t;
  }
  return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
}

void ScaledCopies::Forget(SDL_Texture* t) {
  for (size_t i = 0; i < copies_.size();) {
    if (copies_[i].source == t) {
      Drop(copies_[i].tiles);
      copies_.erase(copies_.begin() + static_cast<ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void ScaledCopies::EndFrame() {
  // A copy not drawn for a second or so belongs to something that has gone (or is hidden).
  constexpr uint64_t kUnusedFrames = 60;
  // Tiles panned out of view are kept up to about two screens of 1280 x 720 a copy, then let go,
  // the longest unseen first (those in view are never let go).
  constexpr size_t kMaxTiles = 64;
  for (size_t i = 0; i < copies_.size();) {
    Copy& c = copies_[i];
    if (frame_ - c.usedFrame > kUnusedFrames) {
      Drop(c.tiles);
      copies_.erase(copies_.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    if (c.tiles.size() > kMaxTiles) {
      std::sort(c.tiles.begin(), c.tiles.end(), [](const Tile& a, const Tile& b) { return a.usedFrame > b.usedFrame; });
      size_t keep = kMaxTiles;
      while (keep < c.tiles.size() && c.tiles[keep].usedFrame == frame_) ++keep;
      std::vector<Tile> old(c.tiles.begin() + static_cast<ptrdiff_t>(keep), c.tiles.end());
      c.tiles.resize(keep);
      Drop(old);
    }
    ++i;
  }
  ++frame_;
}

ScaledCopies::Copy* ScaledCopies::CopyFor(SDL_Texture* t, const SDL_Rect& s, const SDL_FRect& d) {
  // A size off by a fraction of a pixel is the same zoom (a pan moves both edges, and their
  // difference wavers in the last bits): the copy keeps its size then.
  auto same = [&](const Copy& c) {
    return c.source == t && c.src.x == s.x && c.src.y == s.y && c.src.w == s.w && c.src.h == s.h;
  };
  Copy* stale = nullptr;
  for (Copy& c : copies_) {
    if (!same(c)) continue;
    if (std::fabs(d.w - static_cast<float>(c.w)) < 0.75f && std::fabs(d.h - static_cast<float>(c.h)) < 0.75f)
      return &c;
    // At another size: the picture was zoomed, unless it is drawn at both sizes in this frame.
    if (c.usedFrame != frame_) stale = &c;
  }
  if (stale) {
    Drop(stale->tiles);
  } else {
    copies_.push_back({});
    stale = &copies_.back();
  }
  Copy& c = *stale;
  c.source = t;
  c.src = s;
  c.w = std::max(1, static_cast<int>(std::lround(d.w)));
  c.h = std::max(1, static_cast<int>(std::lround(d.h)));
  c.tileW = std::min(kTile, c.w);
  c.tileH = std::min(kTile, c.h);
  return &c;
}

ScaledCopies::Tile* ScaledCopies::TileAt(Copy& c, int col, int row) {
  for (Tile& t : c.tiles)
    if (t.col == col && t.row == row) return &t;
  SDL_Texture* texture = TakeTexture(c.tileW, c.tileH);
  if (!texture) return nullptr;
  c.tiles.push_back({col, row, texture, false, false, 0});
  return &c.tiles.back();
}

bool ScaledCopies::Draw(SDL_Texture* t, const SDL_Rect& s, const SDL_FRect& d, const SDL_Color& tint) {
  int access = 0, texW = 0, texH = 0;
  if (!t || SDL_QueryTexture(t, nullptr, &access, &texW, &texH) != 0 || access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  if (s.w <= 0 || s.h <= 0 || s.x < 0 || s.y < 0 || s.x + s.w > texW || s.y + s.h > texH) return false;
  if (!(d.w >= 1 && d.h >= 1) || d.w * d.h < kMinPixels) return false;
  if (std::lround(d.w) == s.w && std::lround(d.h) == s.h) return false;  // unscaled: SDL copies it as fast

  // The part of the picture on the target (and inside the clip), in its own pixels.
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_Rect view{0, 0, outW, outH};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&view, &clip, &view)) return true;
  }
  Copy* copy = CopyFor(t, s, d);
  copy->usedFrame = frame_;
  int left = static_cast<int>(std::lround(d.x)), top = static_cast<int>(std::lround(d.y));
  SDL_Rect picture{left, top, copy->w, copy->h}, shown;
  if (!SDL_IntersectRect(&picture, &view, &shown)) return true;
  shown.x -= left, shown.y -= top;

  const uint8_t* pixels = nullptr;
  int pitch = 0;
  const int tw = copy->tileW, th = copy->tileH;
  for (int row = shown.y / th; row * th < shown.y + shown.h; ++row)
    for (int col = shown.x / tw; col * tw < shown.x + shown.w; ++col) {
      Tile* tile = TileAt(*copy, col, row);
      if (!tile) continue;
      SDL_Rect area{col * tw, row * th, std::min(tw, copy->w - col * tw), std::min(th, copy->h - row * th)};
      if (!tile->made) {
        void* out = nullptr;
        int outPitch = 0;
        if (!pixels) {
          void* p = nullptr;
          if (SDL_LockTexture(t, nullptr, &p, &pitch) != 0) continue;
          pixels = static_cast<const uint8_t*>(p);
        }
        if (SDL_LockTexture(tile->texture, nullptr, &out, &outPitch) != 0) continue;
        tile->opaque = ScaleWindow(pixels, pitch, s, copy->w, copy->h, area.x, area.y, area.w, area.h,
                                   static_cast<uint8_t*>(out), outPitch);
        SDL_UnlockTexture(tile->texture);
        tile->made = true;
        ++tilesMade_;
      }
      tile->usedFrame = frame_;
      SDL_Rect part;
      if (!SDL_IntersectRect(&area, &shown, &part)) continue;
      SDL_SetTextureBlendMode(tile->texture, tile->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(tile->texture, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(tile->texture, tint.a);
      SDL_Rect from{part.x - area.x, part.y - area.y, part.w, part.h};
      SDL_Rect to{left + part.x, top + part.y, part.w, part.h};
      SDL_RenderCopy(renderer_, tile->texture, &from, &to);
    }
  if (pixels) SDL_UnlockTexture(t);
  return true;
}

}  // namespace engine::sdl
