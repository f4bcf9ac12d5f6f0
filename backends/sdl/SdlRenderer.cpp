#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backends/sdl/QuadCopy.h"
#include "backends/sdl/ScaledCopies.h"
#include "backends/sdl/SdlPlatform.h"

namespace engine::sdl {

namespace {
SDL_Texture* Tex(const std::vector<void*>& v, TextureId id) {
  return id > 0 && id <= v.size() ? static_cast<SDL_Texture*>(v[id - 1]) : nullptr;
}
Uint8 To8(float v) { return static_cast<Uint8>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f)); }
}  // namespace

int ClipCopyAxis(float d0, float dl, int s0, int sl, bool flip, float limit, CopySpan (&out)[3]) {
  if (dl <= 0 || sl <= 0) return 0;
  float d1 = d0 + dl, v0 = std::max(d0, 0.0f), v1 = std::min(d1, limit);
  if (v1 <= v0) return 0;
  if (v0 == d0 && v1 == d1) {
    out[0] = {d0, dl, s0, sl};
    return 1;
  }
  float k = dl / static_cast<float>(sl);  // target pixels per texel
  auto texel = [&](float x) { return flip ? s0 + sl - (x - d0) / k : s0 + (x - d0) / k; };
  auto target = [&](float t) { return flip ? d0 + (s0 + sl - t) * k : d0 + (t - s0) * k; };
  float lo = std::min(texel(v0), texel(v1)), hi = std::max(texel(v0), texel(v1));
  // In texel space: the part of a texel cut at the low end, the whole texels, the part cut at the
  // high end. Their images tile the visible span; the cut ones show one texel over part of its size.
  constexpr float kSlack = 1e-3f;
  int first = static_cast<int>(std::floor(lo + kSlack)), a = static_cast<int>(std::ceil(lo - kSlack));
  int b = static_cast<int>(std::floor(hi + kSlack));
  struct Piece {
    float t0, t1;
    int s, n;
  };
  Piece pieces[3];
  int count = 0;
  if (b < a || (b == a && first == b && hi - lo < 1)) {
    pieces[count++] = {lo, hi, first, 1};  // inside one texel
  } else {
    if (a > lo + kSlack) pieces[count++] = {lo, static_cast<float>(a), a - 1, 1};
    if (b > a) pieces[count++] = {static_cast<float>(a), static_cast<float>(b), a, b - a};
    if (hi > b + kSlack) pieces[count++] = {static_cast<float>(b), hi, b, 1};
  }
  // Whole target pixels, so neighbouring pieces meet without a seam.
  int n = 0;
  for (int i = 0; i < count; ++i) {
    float x0 = std::round(std::min(target(pieces[i].t0), target(pieces[i].t1)));
    float x1 = std::round(std::max(target(pieces[i].t0), target(pieces[i].t1)));
    if (x1 > x0) out[n++] = {x0, x1 - x0, pieces[i].s, pieces[i].n};
  }
  return n;
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Surface* offscreen) : renderer_(r), offscreen_(offscreen) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software_) {
    SDL_Surface* target = Target();
    scaled_ = std::make_unique<ScaledCopies>(renderer_,
                                             target ? target->format->format : Uint32{SDL_PIXELFORMAT_RGBA32});
  }
}

SdlRenderer::~SdlRenderer() {
  scaled_.reset();
  for (void* t : textures_)
    if (t) SDL_DestroyTexture(static_cast<SDL_Texture*>(t));
}

int SdlRenderer::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}
int SdlRenderer::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

SDL_Texture* SdlRenderer::NewTexture(int w, int h) {
  w = std::max(1, w), h = std::max(1, h);
  // Pictures drawn large on the software renderer are kept scaled, made from their pixels: those
  // of its streaming textures can be read back (and cost nothing more than static ones).
  int access = scaled_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, access, w, h);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

TextureId SdlRenderer::CreateTexture(const Bitmap& image) {
  SDL_Texture* t = NewTexture(image.width, image.height);
  if (!t) {
    SDL_Log("texture %dx%d could not be created: %s", image.width, image.height, SDL_GetError());
    return 0;
  }
  if (!image.rgba.empty()) SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
  for (size_t i = 0; i < textures_.size(); ++i)
    if (!textures_[i]) {
      textures_[i] = t;
      return static_cast<TextureId>(i + 1);
    }
  textures_.push_back(t);
  return static_cast<TextureId>(textures_.size());
}

void SdlRenderer::UpdateTexture(TextureId id, const Bitmap& image) {
  SDL_Texture* t = Tex(textures_, id);
  if (!t) return;
  if (scaled_) scaled_->Forget(t);
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  if (w != image.width || h != image.height) {
    SDL_DestroyTexture(t);
    textures_[id - 1] = nullptr;
    SDL_Texture* n = NewTexture(image.width, image.height);
    if (!n) return;
    textures_[id - 1] = n;
    t = n;
  }
  if (!image.rgba.empty()) SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
}

void SdlRenderer::UpdateTextureRows(TextureId id, const Bitmap& image, int firstRow, int rows) {
  SDL_Texture* t = Tex(textures_, id);
  firstRow = std::max(0, firstRow);
  rows = std::min(rows, image.height - firstRow);
  if (!t || rows <= 0 || image.rgba.empty()) return;
  if (scaled_) scaled_->Forget(t);
  const SDL_Rect strip{0, firstRow, image.width, rows};
  const size_t pitch = static_cast<size_t>(image.width) * 4;
  SDL_UpdateTexture(t, &strip, image.rgba.data() + static_cast<size_t>(firstRow) * pitch, static_cast<int>(pitch));
}

SDL_Texture* SdlRenderer::texture(TextureId id) const { return Tex(textures_, id); }

void SdlRenderer::DestroyTexture(TextureId id) {
  if (SDL_Texture* t = Tex(textures_, id)) {
    if (scaled_) scaled_->Forget(t);
    SDL_DestroyTexture(t);
    textures_[id - 1] = nullptr;
  }
}

std::optional<Bitmap> SdlRenderer::LoadImage(const std::string& path, std::string* error) {
  return LoadImageFile(path, error);
}

// SDL keeps an error message per thread (set by a picture that fails to decode), freed with the
// thread only for threads SDL made itself.
std::function<void()> SdlRenderer::ThreadStateCleanup() const {
  return [] { SDL_TLSCleanup(); };
}

bool SdlRenderer::SavePng(const Bitmap& image, const std::string& path, std::string* error) {
  return SavePngFile(image, path, error);
}

std::optional<Bitmap> LoadImageFile(const std::string& path, std::string* error) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    if (error) *error = std::string("cannot read picture ") + path + ": " + IMG_GetError();
    return std::nullopt;
  }
  Bitmap img;
  img.width = s->w;
  img.height = s->h;
  // Straight into the bitmap where SDL can (no palette, no colour key): no second copy of a
  // 23 MB background while it decodes.
  if (!SDL_ISPIXELFORMAT_INDEXED(s->format->format) && !SDL_HasColorKey(s)) {
    img.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    int converted = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                                      img.rgba.data(), s->w * 4);
    SDL_UnlockSurface(s);
    if (converted == 0) {
      SDL_FreeSurface(s);
      return img;
    }
  }
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) {
    if (error) *error = std::string("cannot convert picture ") + path + ": " + SDL_GetError();
    return std::nullopt;
  }
  img.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
  SDL_LockSurface(c);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y) * c->w * 4],
                static_cast<uint8_t*>(c->pixels) + static_cast<ptrdiff_t>(y) * c->pitch, static_cast<size_t>(c->w) * 4);
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return img;
}

void SdlRenderer::BeginFrame(Color clear) {
  SetClip(std::nullopt);
  if (scaled_) scaled_->BeginFrame(captureNext_);
  SDL_SetRenderDrawColor(renderer_, To8(clear.r), To8(clear.g), To8(clear.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::SetClip(const std::optional<Rect>& clip) {
  if (!clip) {
    if (clipSet_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipSet_ = false;
    return;
  }
  int h = height();
  SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(h - clip->yMax())),
             static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
  SDL_RenderSetClipRect(renderer_, &r);
  clipSet_ = true;
}

bool AsCopy(const Vertex* v, int texW, int texH, float targetH, QuadCopy& out) {
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < 6; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    if (!(v[i].color == v[0].color)) return false;
  }
  if (x1 <= x0 || y1 <= y0) return false;
  // Every vertex on a corner, and the two triangles covering the rectangle (twice its area).
  float area = 0;
  float u[2] = {NAN, NAN}, w[2] = {NAN, NAN};  // texture coordinates at the left/right, bottom/top
  for (int i = 0; i < 6; ++i) {
    int cx = v[i].position.x == x0 ? 0 : v[i].position.x == x1 ? 1 : -1;
    int cy = v[i].position.y == y0 ? 0 : v[i].position.y == y1 ? 1 : -1;
    if (cx < 0 || cy < 0) return false;
    if (std::isnan(u[cx])) u[cx] = v[i].uv.x;
    else if (u[cx] != v[i].uv.x) return false;
    if (std::isnan(w[cy])) w[cy] = v[i].uv.y;
    else if (w[cy] != v[i].uv.y) return false;
  }
  for (int t = 0; t < 6; t += 3) {
    const Vector2 &a = v[t].position, &b = v[t + 1].position, &c = v[t + 2].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  if (std::fabs(area - 2 * (x1 - x0) * (y1 - y0)) > 0.01f * (x1 - x0) * (y1 - y0)) return false;
  if (std::isnan(u[0]) || std::isnan(u[1]) || std::isnan(w[0]) || std::isnan(w[1])) return false;
  if (u[0] == u[1] || w[0] == w[1]) return false;
  // Whole texels only: a copy cannot start or end inside one.
  auto texel = [](float c, int size, float& out) {
    out = std::round(c * size);
    return std::fabs(c * size - out) < 0.01f;
  };
  float tu0, tu1, tv0, tv1;
  if (!texel(u[0], texW, tu0) || !texel(u[1], texW, tu1) || !texel(w[0], texH, tv0) || !texel(w[1], texH, tv1))
    return false;
  out.flipX = tu1 < tu0;
  out.flipY = tv0 < tv1;  // texture rows run down, the target's y runs up
  int sx = static_cast<int>(std::min(tu0, tu1)), sy = static_cast<int>(std::min(tv0, tv1));
  out.src = {sx, sy, static_cast<int>(std::fabs(tu1 - tu0)), static_cast<int>(std::fabs(tv1 - tv0))};
  // On whole pixels, edge by edge (the renderer would cut position and size apart), so the pieces
  // of a sliced panel meet without a seam, as its triangles would.
  float left = std::round(x0), right = std::round(x1), top = std::round(targetH - y1),
        bottom = std::round(targetH - y0);
  out.dst = {left, top, right - left, bottom - top};
  return true;
}

void SdlRenderer::Draw(const DrawCall& call) {
  if (call.vertices.empty()) return;
  SetClip(call.clip);
  float h = static_cast<float>(height());
  SDL_Texture* texture = Tex(textures_, call.texture);
  int texW = 0, texH = 0;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
  thread_local std::vector<SDL_Vertex> verts;
  verts.clear();
  auto flush = [&] {
    if (verts.empty()) return;
    SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
    verts.clear();
  };
  const std::vector<Vertex>& in = call.vertices;
  for (size_t i = 0; i < in.size();) {
    // The software renderer fills triangles texel by texel; a rectangle it copies far faster.
    QuadCopy q;
    if (software_ && texture && i + 6 <= in.size() && AsCopy(&in[i], texW, texH, h, q)) {
      flush();
      Copy(texture, q.src, q.dst, in[i].color, q.flipX, q.flipY);
      i += 6;
      continue;
    }
    if (i + 3 <= in.size() && To8(in[i].color.a) == 0 && To8(in[i + 1].color.a) == 0 && To8(in[i + 2].color.a) == 0) {
      i += 3;  // wholly transparent: blending it changes no pixel
      continue;
    }
    if (scaled_ && texture && i + 6 <= in.size()) {
      // A turned picture, from the image kept of it at its shape.
      SDL_Vertex six[6];
      for (int k = 0; k < 6; ++k) {
        const Vertex& v = in[i + static_cast<size_t>(k)];
        six[k] = {{v.position.x, h - v.position.y},
                  {To8(v.color.r), To8(v.color.g), To8(v.color.b), To8(v.color.a)},
                  {v.uv.x, v.uv.y}};
      }
      flush();  // what came before it, first
      if (scaled_->DrawTurned(texture, six)) {
        i += 6;
        continue;
      }
    }
    for (size_t end = std::min(i + 3, in.size()); i < end; ++i) {  // a whole triangle
      const Vertex& v = in[i];
      verts.push_back({{v.position.x, h - v.position.y},
                       {To8(v.color.r), To8(v.color.g), To8(v.color.b), To8(v.color.a)},
                       {v.uv.x, v.uv.y}});
    }
  }
  flush();
}

void SdlRenderer::DrawRect(TextureId texture, const Rect& src, const Rect& dst, Color tint, bool flipX, bool flipY) {
  SetClip(std::nullopt);
  float h = static_cast<float>(height());
  SDL_FRect d{dst.x, h - dst.yMax(), dst.width, dst.height};
  SDL_Texture* t = Tex(textures_, texture);
  if (!t) {
    SDL_Color c{To8(tint.r), To8(tint.g), To8(tint.b), To8(tint.a)};
    if (c.a == 0) return;
    if (software_ && c.a < 255) {
      // A translucent fill (a dimming veil), blended straight into the target: SDL blends it
      // pixel by pixel through the format's masks. The place is cut to whole pixels as SDL cuts it.
      SDL_Rect area{static_cast<int>(d.x), static_cast<int>(d.y), std::max(static_cast<int>(d.w), 1),
                    std::max(static_cast<int>(d.h), 1)};
      SDL_RenderFlush(renderer_);  // what was drawn before it, first
      if (BlendFill(Target(), area, c)) return;
    }
    // An opaque fill replaces what is there: unblended, SDL fills it row by row.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &d);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.width),
             static_cast<int>(src.height)};
  Copy(t, s, d, tint, flipX, flipY);
}

void SdlRenderer::Copy(SDL_Texture* t, const SDL_Rect& s, const SDL_FRect& d, Color tint, bool flipX, bool flipY) {
  // Wholly transparent (a fade at its end, a hidden element): blending it changes no pixel.
  if (To8(tint.a) == 0) return;
  SDL_SetTextureColorMod(t, To8(tint.r), To8(tint.g), To8(tint.b));
  SDL_SetTextureAlphaMod(t, To8(tint.a));
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  auto copy = [&](const SDL_Rect& from, const SDL_FRect& to) {
    if (flip) SDL_RenderCopyExF(renderer_, t, &from, &to, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else SDL_RenderCopyF(renderer_, t, &from, &to);
  };
  if (!software_) return copy(s, d);
  if (!flip && scaled_->Draw(t, s, d, {To8(tint.r), To8(tint.g), To8(tint.b), To8(tint.a)})) return;
  // The software renderer scales a copy that reaches past the target into a scratch surface of
  // the whole copy's size first (for a zoomed-in background, a fresh buffer of many megabytes every
  // frame), so it gets only the pieces that show.
  CopySpan xs[3], ys[3];
  int nx = ClipCopyAxis(d.x, d.w, s.x, s.w, flipX, static_cast<float>(width()), xs);
  int ny = nx ? ClipCopyAxis(d.y, d.h, s.y, s.h, flipY, static_cast<float>(height()), ys) : 0;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i)
      copy(SDL_Rect{xs[i].s0, ys[j].s0, xs[i].sl, ys[j].sl}, SDL_FRect{xs[i].d0, ys[j].d0, xs[i].dl, ys[j].dl});
}

SDL_Surface* SdlRenderer::Target() const {
  if (offscreen_) return offscreen_;
  // A window's software renderer draws into the window's surface.
  SDL_Window* window = software_ ? SDL_RenderGetWindow(renderer_) : nullptr;
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  return surface && surface->w == width() && surface->h == height() ? surface : nullptr;
}

static std::optional<Bitmap> Read(SDL_Renderer* r, int w, int h) {
  Bitmap img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) return std::nullopt;
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the frame is opaque
  return img;
}

void SdlRenderer::EndFrame() {
  SetClip(std::nullopt);
  if (captureNext_) {
    captured_ = Read(renderer_, width(), height());
    captureNext_ = false;
  }
  SDL_RenderPresent(renderer_);
  if (scaled_) scaled_->EndFrame();
}

std::optional<Bitmap> SdlRenderer::ReadPixels() {
  if (captured_) {
    auto img = std::move(captured_);
    captured_.reset();
    return img;
  }
  if (offscreen_) return Read(renderer_, width(), height());  // the surface keeps the last frame
  return std::nullopt;
}

bool SavePngFile(const Bitmap& image, const std::string& path, std::string* error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    if (error) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace engine::sdl
