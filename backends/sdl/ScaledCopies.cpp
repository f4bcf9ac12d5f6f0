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

/// x / 255 in each 16-bit lane, rounded down, for x up to 255 * 255.
inline uint32_t Div255(uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & kLanes)) >> 8) & kLanes; }

}  // namespace

bool BlendFill(SDL_Surface* target, const SDL_Rect& area, const SDL_Color& color) {
  if (!target || target->format->BytesPerPixel != 4) return false;
  const SDL_PixelFormat* f = target->format;
  if (f->Rloss || f->Gloss || f->Bloss || f->Rshift % 8 || f->Gshift % 8 || f->Bshift % 8 ||
      (f->Amask && (f->Aloss || f->Ashift % 8)))
    return false;
  SDL_Rect r, all{0, 0, target->w, target->h};
  if (color.a == 0 || !SDL_IntersectRect(&area, &all, &r)) return true;
  // SDL's blend of a fill: each channel d becomes d * (255 - a) / 255 + c * a / 255 (rounded
  // down, both), the alpha channel's colour being a itself; any order of channels.
  uint32_t inva = 255u - color.a;
  auto premul = [&](Uint8 c) { return static_cast<uint32_t>(c) * color.a / 255u; };
  uint8_t p[4];
  uint32_t mapped = SDL_MapRGBA(target->format, 1, 2, 3, 4);
  std::memcpy(p, &mapped, 4);
  const uint32_t byChannel[5] = {0, premul(color.r), premul(color.g), premul(color.b), color.a};
  uint8_t add[4];
  for (int i = 0; i < 4; ++i) add[i] = static_cast<uint8_t>(p[i] <= 4 ? byChannel[p[i]] : 0);
  uint32_t k;
  std::memcpy(&k, add, 4);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  const int w = r.w, pitch = target->pitch;
  uint8_t* first = static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(r.y) * pitch + r.x * 4;
  for (int y = 0; y < r.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(y) * pitch);
    for (int x = 0; x < w; ++x) {
      uint32_t d = row[x];
      row[x] = (Div255((d & kLanes) * inva) | (Div255(((d >> 8) & kLanes) * inva) << 8)) + k;
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

bool Tint(uint8_t* pixels, int pitch, int w, int h, const SDL_Color& tint) {
  if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) return false;
  // SDL blends a tinted copy through its slowest, general blitter (several times the time of a
  // plain blended one): the tint goes into the kept pixels instead.
  const uint32_t m[4] = {tint.r + 1u, tint.g + 1u, tint.b + 1u, tint.a + 1u};
  for (int y = 0; y < h; ++y) {
    uint8_t* p = pixels + static_cast<ptrdiff_t>(y) * pitch;
    for (int i = 0; i < w * 4; i += 4)
      for (int c = 0; c < 4; ++c) p[i + c] = static_cast<uint8_t>((p[i + c] * m[c]) >> 8);
  }
  return tint.a != 255;
}

bool ScaleWindow(const uint8_t* pixels, int pitch, const SDL_Rect& src, int scaledW, int scaledH, int x0, int y0, int w,
                 int h, uint8_t* out, int outPitch) {
  if (w <= 0 || h <= 0 || scaledW <= 0 || scaledH <= 0 || src.w <= 0 || src.h <= 0) return true;
  // The stretched middle of a panel, or a veil, is a few texels of one colour: filled, not filtered.
  constexpr int kFewTexels = 64;
  if (src.w * src.h <= kFewTexels) {
    const uint8_t* first = pixels + static_cast<ptrdiff_t>(src.y) * pitch + src.x * 4;
    bool same = true;
    for (int y = 0; y < src.h && same; ++y)
      for (int x = 0; x < src.w && same; ++x)
        same = std::memcmp(first, pixels + static_cast<ptrdiff_t>(src.y + y) * pitch + (src.x + x) * 4, 4) == 0;
    if (same) {
      uint32_t v;
      std::memcpy(&v, first, 4);
      for (int j = 0; j < h; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(j) * outPitch);
        std::fill(row, row + w, v);
      }
      return first[3] == 0xFF;
    }
  }
  thread_local std::vector<Sample> columns;
  columns.resize(static_cast<size_t>(w));
  for (int i = 0; i < w; ++i) columns[static_cast<size_t>(i)] = SampleAt(x0 + i, scaledW, src.x, src.w);
  // Each texel row filtered along x once, kept while the next output rows still need it (a
  // row shared by neighbouring output rows, as any is when zoomed in): then each output row is
  // the blend of two of them, which the compiler does several pixels at a time.
  thread_local std::vector<uint32_t> filtered[2];
  int kept[2] = {-1, -1};
  for (std::vector<uint32_t>& f : filtered) f.resize(static_cast<size_t>(w));
  auto along = [&](int texelRow, int other) -> const uint32_t* {
    for (int k = 0; k < 2; ++k)
      if (kept[k] == texelRow) return filtered[k].data();
    int k = kept[0] == other ? 1 : 0;  // not the one the same output row needs too
    kept[k] = texelRow;
    const uint8_t* row = pixels + static_cast<ptrdiff_t>(texelRow) * pitch;
    uint32_t* to = filtered[k].data();
    for (int i = 0; i < w; ++i) {
      const Sample& c = columns[static_cast<size_t>(i)];
      uint32_t a, b;
      std::memcpy(&a, row + c.t0 * 4, 4);
      std::memcpy(&b, row + c.t1 * 4, 4);
      to[i] = Lerp(a, b, c.f);
    }
    return to;
  };
  uint32_t alpha = 0xFFFFFFFF;
  for (int j = 0; j < h; ++j) {
    Sample r = SampleAt(y0 + j, scaledH, src.y, src.h);
    const uint32_t* top = along(r.t0, r.t1);
    const uint32_t* bottom = along(r.t1, r.t0);
    auto* dst = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(j) * outPitch);
    const uint32_t f = r.f;
    for (int i = 0; i < w; ++i) dst[i] = Lerp(top[i], bottom[i], f);
    for (int i = 0; i < w; ++i) alpha &= dst[i];
  }
  uint8_t bytes[4];
  std::memcpy(bytes, &alpha, 4);
  return bytes[3] == 0xFF;
}

bool SampleWindow(const uint8_t* pixels, int pitch, const SDL_Rect& src, int scaledW, int scaledH, int x0, int y0,
                  int w, int h, uint8_t* out, int outPitch) {
  if (w <= 0 || h <= 0 || scaledW <= 0 || scaledH <= 0 || src.w <= 0 || src.h <= 0) return true;
  auto nearest = [](int i, int scaled, int first, int n) {
    return first + std::min(n - 1, static_cast<int>((static_cast<int64_t>(2 * i + 1) * n) / (2 * scaled)));
  };
  thread_local std::vector<int> columns;
  columns.resize(static_cast<size_t>(w));
  for (int i = 0; i < w; ++i) columns[static_cast<size_t>(i)] = nearest(x0 + i, scaledW, src.x, src.w);
  uint8_t alpha = 0xFF;
  for (int j = 0; j < h; ++j) {
    const auto* row = reinterpret_cast<const uint32_t*>(
        pixels + static_cast<ptrdiff_t>(nearest(y0 + j, scaledH, src.y, src.h)) * pitch);
    auto* dst = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(j) * outPitch);
    for (int i = 0; i < w; ++i) dst[i] = row[columns[static_cast<size_t>(i)]];
    for (int i = 0; i < w; ++i) alpha &= reinterpret_cast<const uint8_t*>(dst + i)[3];
  }
  return alpha == 0xFF;
}

ScaledCopies::ScaledCopies(SDL_Renderer* renderer, Uint32 targetFormat) : renderer_(renderer) {
  Uint32 r = 0, g = 0, b = 0, a = 0;
  int bpp = 0;
  // XRGB or ARGB targets: kept as ARGB, the pictures' bytes (R, G, B, A in memory) with red and
  // blue swapped.
  bool littleEndian = SDL_BYTEORDER == SDL_LIL_ENDIAN;
  if (littleEndian && SDL_PixelFormatEnumToMasks(targetFormat, &bpp, &r, &g, &b, &a) && bpp == 32 && r == 0x00FF0000 &&
      g == 0x0000FF00 && b == 0x000000FF) {
    keptFormat_ = SDL_PIXELFORMAT_ARGB8888;
    swapRedBlue_ = true;
  }
}

void ScaledCopies::ToKeptOrder(uint8_t* pixels, int pitch, int w, int h) const {
  if (!swapRedBlue_) return;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      row[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
  }
}

ScaledCopies::~ScaledCopies() {
  for (Copy& c : copies_) Drop(c.tiles);
  for (Turned& t : turned_) SDL_DestroyTexture(t.image);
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
  return SDL_CreateTexture(renderer_, keptFormat_, SDL_TEXTUREACCESS_STREAMING, w, h);
}

void ScaledCopies::Forget(SDL_Texture* t) {
  std::erase_if(turned_, [t](Turned& x) {
    if (x.source != t) return false;
    SDL_DestroyTexture(x.image);
    return true;
  });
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
  std::erase_if(turned_, [this](Turned& x) {
    if (frame_ - x.usedFrame <= kUnusedFrames) return false;
    SDL_DestroyTexture(x.image);
    return true;
  });
  for (size_t i = 0; i < copies_.size();) {
    Copy& c = copies_[i];
    if (frame_ - c.usedFrame > kUnusedFrames) {
      Drop(c.tiles);
      copies_.erase(copies_.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  KeepWithinBudget();
  madeLastFrame_ = madeThisFrame_;
  madeThisFrame_ = 0;
  ++frame_;
}

int64_t ScaledCopies::bytesHeld() const {
  return 4 * (pixelsHeld() + static_cast<int64_t>(spare_.size()) * kTile * kTile);
}

void ScaledCopies::KeepWithinBudget() {
  // The spare textures go first (nothing shows them), then the tiles panned out of view, the
  // longest unseen first, of whichever copy; the tiles drawn this frame always stay.
  int64_t held = bytesHeld();
  while (held > kBudgetBytes && !spare_.empty()) {
    SDL_DestroyTexture(spare_.back());
    spare_.pop_back();
    held -= 4 * kTile * kTile;
  }
  if (held <= kBudgetBytes) return;
  std::vector<std::pair<uint64_t, size_t>> unseen;  // (frame last drawn, copy)
  for (size_t i = 0; i < copies_.size(); ++i)
    for (const Tile& t : copies_[i].tiles)
      if (t.usedFrame != frame_) unseen.emplace_back(t.usedFrame, i);
  std::sort(unseen.begin(), unseen.end());
  uint64_t before = 0;  // tiles last drawn before this frame go
  for (const auto& [used, copy] : unseen) {
    if (held <= kBudgetBytes) break;
    held -= 4 * static_cast<int64_t>(copies_[copy].tileW) * copies_[copy].tileH;
    before = used + 1;
  }
  // Ties at the cut go with it, so that the result does not depend on the order of the copies.
  for (Copy& c : copies_)
    std::erase_if(c.tiles, [before](const Tile& t) {
      if (t.usedFrame >= before) return false;
      SDL_DestroyTexture(t.texture);
      return true;
    });
}

ScaledCopies::Copy* ScaledCopies::CopyFor(SDL_Texture* t, const SDL_Rect& s, const SDL_FRect& d,
                                          const SDL_Color& tint) {
  // A size off by a fraction of a pixel is the same zoom (a pan moves both edges, and their
  // difference wavers in the last bits): the copy keeps its size then.
  auto same = [&](const Copy& c) {
    return c.source == t && c.src.x == s.x && c.src.y == s.y && c.src.w == s.w && c.src.h == s.h &&
           c.tint.r == tint.r && c.tint.g == tint.g && c.tint.b == tint.b && c.tint.a == tint.a;
  };
  Copy* stale = nullptr;
  for (Copy& c : copies_) {
    if (!same(c)) continue;
    if (std::fabs(d.w - static_cast<float>(c.w)) < 0.75f && std::fabs(d.h - static_cast<float>(c.h)) < 0.75f) return &c;
    // At another size or in another tint: the picture was zoomed or faded, unless it is drawn both
    // ways in this frame.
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
  c.tint = tint;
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
  // Unscaled and untinted SDL copies as fast (a tint sends it to SDL's slowest blitter).
  bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  if (plain && std::lround(d.w) == s.w && std::lround(d.h) == s.h) return false;

  // The part of the picture on the target (and inside the clip), in its own pixels.
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_Rect view{0, 0, outW, outH};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&view, &clip, &view)) return true;
  }
  Copy* copy = CopyFor(t, s, d, tint);
  copy->usedFrame = frame_;
  int left = static_cast<int>(std::lround(d.x)), top = static_cast<int>(std::lround(d.y));
  SDL_Rect picture{left, top, copy->w, copy->h}, shown;
  if (!SDL_IntersectRect(&picture, &view, &shown)) return true;
  shown.x -= left, shown.y -= top;

  const uint8_t* pixels = nullptr;
  int pitch = 0;
  const int tw = copy->tileW, th = copy->tileH;
  // What a tile costs to scale: a few texels of one colour are only filled.
  const bool flat = s.w * s.h <= 64;
  auto cost = [flat](const SDL_Rect& a) { return static_cast<int64_t>(a.w) * a.h / (flat ? 16 : 1); };
  for (int row = shown.y / th; row * th < shown.y + shown.h; ++row)
    for (int col = shown.x / tw; col * tw < shown.x + shown.w; ++col) {
      Tile* tile = TileAt(*copy, col, row);
      if (!tile) continue;
      SDL_Rect area{col * tw, row * th, std::min(tw, copy->w - col * tw), std::min(th, copy->h - row * th)};
      // The frame's first tile is made whatever its size, so that every frame gets on.
      bool inTime = whole_ || madeThisFrame_ == 0 || madeThisFrame_ + cost(area) <= makePixelsPerFrame;
      if (!tile->made && (inTime || !tile->rough)) {
        void* out = nullptr;
        int outPitch = 0;
        if (!pixels) {
          void* p = nullptr;
          if (SDL_LockTexture(t, nullptr, &p, &pitch) != 0) continue;
          pixels = static_cast<const uint8_t*>(p);
        }
        if (SDL_LockTexture(tile->texture, nullptr, &out, &outPitch) != 0) continue;
        auto* o = static_cast<uint8_t*>(out);
        if (inTime) {
          tile->opaque = ScaleWindow(pixels, pitch, s, copy->w, copy->h, area.x, area.y, area.w, area.h, o, outPitch);
          madeThisFrame_ += cost(area);
          tile->made = true;
          tile->rough = false;
          ++tilesMade_;
        } else {
          tile->opaque = SampleWindow(pixels, pitch, s, copy->w, copy->h, area.x, area.y, area.w, area.h, o, outPitch);
          tile->rough = true;
          ++tilesRough_;
        }
        if (Tint(o, outPitch, area.w, area.h, tint)) tile->opaque = false;
        ToKeptOrder(o, outPitch, area.w, area.h);
        SDL_UnlockTexture(tile->texture);
      }
      tile->usedFrame = frame_;
      SDL_Rect part;
      if (!SDL_IntersectRect(&area, &shown, &part)) continue;
      SDL_SetTextureBlendMode(tile->texture, tile->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_Rect from{part.x - area.x, part.y - area.y, part.w, part.h};
      SDL_Rect to{left + part.x, top + part.y, part.w, part.h};
      SDL_RenderCopy(renderer_, tile->texture, &from, &to);
    }
  if (pixels) SDL_UnlockTexture(t);
  return true;
}

namespace {

SDL_FPoint Sub(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }
bool Near(SDL_FPoint a, SDL_FPoint b, float eps) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; }
bool Same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

/// The rectangle of texture coordinates [u0, u1] x [v0, v1] that six vertices cover as two
/// triangles mapped by one affine map, with that map's corner and edges; false when they are not.
struct TurnedShape {
  SDL_FPoint uv0, uv1;    // texture coordinates of two opposite corners
  SDL_FPoint p0, eu, ev;  // the target at uv0, and the edges towards uv1.x and towards uv1.y
};
bool AsTurned(const SDL_Vertex* v, TurnedShape& out) {
  float us[2] = {v[0].tex_coord.x, NAN}, vs[2] = {v[0].tex_coord.y, NAN};
  for (int i = 1; i < 6; ++i) {
    if (!Same(v[i].color, v[0].color)) return false;
    float u = v[i].tex_coord.x, w = v[i].tex_coord.y;
    if (u != us[0]) {
      if (std::isnan(us[1])) us[1] = u;
      else if (u != us[1]) return false;
    }
    if (w != vs[0]) {
      if (std::isnan(vs[1])) vs[1] = w;
      else if (w != vs[1]) return false;
    }
  }
  if (std::isnan(us[1]) || std::isnan(vs[1])) return false;
  // The affine map from the first triangle; every vertex must follow it.
  const SDL_Vertex &a = v[0], &b = v[1], &c = v[2];
  float du1 = b.tex_coord.x - a.tex_coord.x, dv1 = b.tex_coord.y - a.tex_coord.y;
  float du2 = c.tex_coord.x - a.tex_coord.x, dv2 = c.tex_coord.y - a.tex_coord.y;
  float det = du1 * dv2 - du2 * dv1;
  if (det == 0) return false;
  SDL_FPoint e1 = Sub(b.position, a.position), e2 = Sub(c.position, a.position);
  // position = a + M * (uv - uv_a), M's columns the images of unit steps in u and in v.
  SDL_FPoint mu{(e1.x * dv2 - e2.x * dv1) / det, (e1.y * dv2 - e2.y * dv1) / det};
  SDL_FPoint mv{(e2.x * du1 - e1.x * du2) / det, (e2.y * du1 - e1.y * du2) / det};
  auto at = [&](float u, float w) {
    float du = u - a.tex_coord.x, dw = w - a.tex_coord.y;
    return SDL_FPoint{a.position.x + mu.x * du + mv.x * dw, a.position.y + mu.y * du + mv.y * dw};
  };
  for (int i = 3; i < 6; ++i)
    if (!Near(at(v[i].tex_coord.x, v[i].tex_coord.y), v[i].position, 0.01f)) return false;
  // The two triangles cover the rectangle: their areas add up to it.
  auto area = [](const SDL_Vertex* t) {
    SDL_FPoint p = Sub(t[1].position, t[0].position), q = Sub(t[2].position, t[0].position);
    return std::fabs(p.x * q.y - q.x * p.y) * 0.5f;
  };
  out.uv0 = {us[0], vs[0]};
  out.uv1 = {us[1], vs[1]};
  out.p0 = at(us[0], vs[0]);
  out.eu = Sub(at(us[1], vs[0]), out.p0);
  out.ev = Sub(at(us[0], vs[1]), out.p0);
  float whole = std::fabs(out.eu.x * out.ev.y - out.ev.x * out.eu.y);
  return whole > 0 && std::fabs(area(v) + area(v + 3) - whole) <= 0.01f * whole;
}

/// The picture of a turned rectangle of texels on a grid of `w` x `h` pixels whose corner is
/// `origin` from the shape's corner: each pixel the bilinear texel at its centre, its alpha
/// multiplied by the part of the pixel the rectangle covers (edges smoothed over a pixel).
void PaintTurned(const uint8_t* pixels, int pitch, int texW, int texH, const TurnedShape& s, SDL_FPoint origin, int w,
                 int h, const SDL_Color& tint, bool nearest, uint8_t* out, int outPitch) {
  float cross = s.eu.x * s.ev.y - s.ev.x * s.eu.y;
  float lu = std::hypot(s.eu.x, s.eu.y), lv = std::hypot(s.ev.x, s.ev.y);
  float area = std::fabs(cross);
  // Pixels from the edges: along u the distance to the edges u = 0 and u = 1 is area / |ev| per
  // unit of u, and the same along v.
  float perU = area / lv, perV = area / lu;
  // The texels the rectangle spans (sampling stays inside them).
  float tx0 = std::min(s.uv0.x, s.uv1.x) * texW, tx1 = std::max(s.uv0.x, s.uv1.x) * texW;
  float ty0 = std::min(s.uv0.y, s.uv1.y) * texH, ty1 = std::max(s.uv0.y, s.uv1.y) * texH;
  int cx0 = static_cast<int>(std::floor(tx0 + 0.01f)),
      cx1 = std::max(cx0, static_cast<int>(std::ceil(tx1 - 0.01f)) - 1);
  int cy0 = static_cast<int>(std::floor(ty0 + 0.01f)),
      cy1 = std::max(cy0, static_cast<int>(std::ceil(ty1 - 0.01f)) - 1);
  cx1 = std::min(cx1, texW - 1), cy1 = std::min(cy1, texH - 1);
  const uint32_t m[4] = {tint.r + 1u, tint.g + 1u, tint.b + 1u, tint.a + 1u};
  for (int y = 0; y < h; ++y) {
    uint8_t* row = out + static_cast<ptrdiff_t>(y) * outPitch;
    for (int x = 0; x < w; ++x) {
      float px = origin.x + x + 0.5f, py = origin.y + y + 0.5f;
      // (px, py) = a * eu + b * ev
      float a = (px * s.ev.y - py * s.ev.x) / cross, b = (py * s.eu.x - px * s.eu.y) / cross;
      float cover = std::clamp(std::min(a, 1 - a) * perU + 0.5f, 0.0f, 1.0f) *
                    std::clamp(std::min(b, 1 - b) * perV + 0.5f, 0.0f, 1.0f);
      uint8_t* o = row + x * 4;
      if (cover <= 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      a = std::clamp(a, 0.0f, 1.0f), b = std::clamp(b, 0.0f, 1.0f);
      float tu = (s.uv0.x + a * (s.uv1.x - s.uv0.x)) * texW - 0.5f;
      float tv = (s.uv0.y + b * (s.uv1.y - s.uv0.y)) * texH - 0.5f;
      tu = std::clamp(tu, static_cast<float>(cx0), static_cast<float>(cx1));
      tv = std::clamp(tv, static_cast<float>(cy0), static_cast<float>(cy1));
      if (nearest) {
        // A rough stand-in: the texel nearest the pixel's centre, the edges smoothed all the same.
        const uint8_t* t = pixels + static_cast<ptrdiff_t>(std::lround(tv)) * pitch + std::lround(tu) * 4;
        for (int ch = 0; ch < 4; ++ch) {
          float value = ch == 3 ? t[ch] * cover : t[ch];
          o[ch] = static_cast<uint8_t>((static_cast<uint32_t>(value + 0.5f) * m[ch]) >> 8);
        }
        continue;
      }
      int i0 = static_cast<int>(tu), j0 = static_cast<int>(tv);
      int i1 = std::min(i0 + 1, cx1), j1 = std::min(j0 + 1, cy1);
      float fu = tu - i0, fv = tv - j0;
      const uint8_t* r0 = pixels + static_cast<ptrdiff_t>(j0) * pitch;
      const uint8_t* r1 = pixels + static_cast<ptrdiff_t>(j1) * pitch;
      for (int ch = 0; ch < 4; ++ch) {
        float top = r0[i0 * 4 + ch] + (r0[i1 * 4 + ch] - r0[i0 * 4 + ch]) * fu;
        float bottom = r1[i0 * 4 + ch] + (r1[i1 * 4 + ch] - r1[i0 * 4 + ch]) * fu;
        float value = top + (bottom - top) * fv;
        if (ch == 3) value *= cover;
        o[ch] = static_cast<uint8_t>((static_cast<uint32_t>(value + 0.5f) * m[ch]) >> 8);
      }
    }
  }
}

}  // namespace

ScaledCopies::Turned* ScaledCopies::TurnedFor(SDL_Texture* t, SDL_FPoint uv0, SDL_FPoint uv1, SDL_FPoint edgeU,
                                              SDL_FPoint edgeV, const SDL_Color& tint) {
  // Edges equal to a hundredth of a pixel are the same shape: a pan moves every corner alike,
  // their differences waver only in the last bits.
  for (Turned& x : turned_)
    if (x.source == t && Same(x.tint, tint) && x.uv0.x == uv0.x && x.uv0.y == uv0.y && x.uv1.x == uv1.x &&
        x.uv1.y == uv1.y && Near(x.edgeU, edgeU, 0.01f) && Near(x.edgeV, edgeV, 0.01f))
      return &x;
  return nullptr;
}

bool ScaledCopies::DrawTurned(SDL_Texture* t, const SDL_Vertex* v) {
  // Smaller ones are cheap to fill; larger ones would keep too many pixels.
  constexpr float kMinArea = 48 * 48, kMaxSide = 1024;
  int access = 0, texW = 0, texH = 0;
  if (!t || SDL_QueryTexture(t, nullptr, &access, &texW, &texH) != 0 || access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  TurnedShape shape;
  if (!AsTurned(v, shape)) return false;
  float area = std::fabs(shape.eu.x * shape.ev.y - shape.ev.x * shape.eu.y);
  float minX = std::min({0.0f, shape.eu.x, shape.ev.x, shape.eu.x + shape.ev.x});
  float maxX = std::max({0.0f, shape.eu.x, shape.ev.x, shape.eu.x + shape.ev.x});
  float minY = std::min({0.0f, shape.eu.y, shape.ev.y, shape.eu.y + shape.ev.y});
  float maxY = std::max({0.0f, shape.eu.y, shape.ev.y, shape.eu.y + shape.ev.y});
  if (area < kMinArea || maxX - minX > kMaxSide || maxY - minY > kMaxSide) return false;
  const SDL_Color& tint = v[0].color;
  // Painting a turned image costs about six times what scaling a tile of its size does (its
  // texels are read afresh, and filtered per channel).
  auto cost = [](const Turned& x) { return 6 * static_cast<int64_t>(x.w) * x.h; };
  auto paint = [&](Turned& x, bool rough) {
    void *src = nullptr, *out = nullptr;
    int pitch = 0, outPitch = 0;
    if (SDL_LockTexture(t, nullptr, &src, &pitch) != 0) return false;
    bool painted = SDL_LockTexture(x.image, nullptr, &out, &outPitch) == 0;
    if (painted) {
      // From the shape the image was made for (a pan may have moved it by a hair since).
      TurnedShape kept{x.uv0, x.uv1, {}, x.edgeU, x.edgeV};
      PaintTurned(static_cast<const uint8_t*>(src), pitch, texW, texH, kept,
                  {static_cast<float>(x.dx), static_cast<float>(x.dy)}, x.w, x.h, x.tint, rough,
                  static_cast<uint8_t*>(out), outPitch);
      ToKeptOrder(static_cast<uint8_t*>(out), outPitch, x.w, x.h);
      SDL_UnlockTexture(x.image);
      x.rough = rough;
      if (rough) {
        ++tilesRough_;
      } else {
        madeThisFrame_ += cost(x);
        ++tilesMade_;
      }
    }
    SDL_UnlockTexture(t);
    return painted;
  };
  auto inTime = [&](const Turned& x) {
    return whole_ || madeThisFrame_ == 0 || madeThisFrame_ + cost(x) <= makePixelsPerFrame;
  };
  Turned* x = TurnedFor(t, shape.uv0, shape.uv1, shape.eu, shape.ev, tint);
  if (x && x->rough && inTime(*x)) paint(*x, false);
  if (!x) {
    Turned n;
    n.source = t;
    n.uv0 = shape.uv0, n.uv1 = shape.uv1, n.edgeU = shape.eu, n.edgeV = shape.ev;
    n.tint = tint;
    // The image's grid from the shape's corner, with a pixel to spare for the smoothed edges.
    n.dx = static_cast<int>(std::floor(minX)) - 1, n.dy = static_cast<int>(std::floor(minY)) - 1;
    n.w = static_cast<int>(std::ceil(maxX)) + 1 - n.dx, n.h = static_cast<int>(std::ceil(maxY)) + 1 - n.dy;
    n.image = SDL_CreateTexture(renderer_, keptFormat_, SDL_TEXTUREACCESS_STREAMING, n.w, n.h);
    if (!n.image) return false;
    if (!paint(n, !inTime(n))) {
      SDL_DestroyTexture(n.image);
      return false;
    }
    SDL_SetTextureBlendMode(n.image, SDL_BLENDMODE_BLEND);
    turned_.push_back(n);
    x = &turned_.back();
  }
  x->usedFrame = frame_;
  // On whole pixels, as the kept copies of the pictures behind it are.
  SDL_Rect to{static_cast<int>(std::lround(shape.p0.x)) + x->dx, static_cast<int>(std::lround(shape.p0.y)) + x->dy,
              x->w, x->h};
  SDL_RenderCopy(renderer_, x->image, nullptr, &to);
  return true;
}

}  // namespace engine::sdl
