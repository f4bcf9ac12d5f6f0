#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backends/sdl/SdlPlatform.h"

namespace engine::sdl {

namespace {
SDL_Texture* Tex(const std::vector<void*>& v, TextureId id) {
  return id > 0 && id <= v.size() ? static_cast<SDL_Texture*>(v[id - 1]) : nullptr;
}
Uint8 To8(float v) { return static_cast<Uint8>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f)); }
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Surface* offscreen) : renderer_(r), offscreen_(offscreen) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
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

TextureId SdlRenderer::CreateTexture(const Bitmap& image) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     std::max(1, image.width), std::max(1, image.height));
  if (!t) {
    SDL_Log("texture %dx%d could not be created: %s", image.width, image.height, SDL_GetError());
    return 0;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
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
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  if (w != image.width || h != image.height) {
    SDL_DestroyTexture(t);
    textures_[id - 1] = nullptr;
    SDL_Texture* n = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       std::max(1, image.width), std::max(1, image.height));
    if (!n) return;
    SDL_SetTextureBlendMode(n, SDL_BLENDMODE_BLEND);
    textures_[id - 1] = n;
    t = n;
  }
  if (!image.rgba.empty()) SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
}

void SdlRenderer::DestroyTexture(TextureId id) {
  if (SDL_Texture* t = Tex(textures_, id)) {
    SDL_DestroyTexture(t);
    textures_[id - 1] = nullptr;
  }
}

std::optional<Bitmap> SdlRenderer::LoadImage(const std::string& path, std::string* error) {
  return LoadImageFile(path, error);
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
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) {
    if (error) *error = std::string("cannot convert picture ") + path + ": " + SDL_GetError();
    return std::nullopt;
  }
  Bitmap img;
  img.width = c->w;
  img.height = c->h;
  img.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
  SDL_LockSurface(c);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&img.rgba[static_cast<size_t>(y) * c->w * 4], static_cast<uint8_t*>(c->pixels) + y * c->pitch,
                static_cast<size_t>(c->w) * 4);
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return img;
}

void SdlRenderer::BeginFrame(Color clear) {
  SetClip(std::nullopt);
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

void SdlRenderer::Draw(const DrawCall& call) {
  if (call.vertices.empty()) return;
  SetClip(call.clip);
  float h = static_cast<float>(height());
  thread_local std::vector<SDL_Vertex> verts;
  verts.resize(call.vertices.size());
  for (size_t i = 0; i < call.vertices.size(); ++i) {
    const Vertex& v = call.vertices[i];
    verts[i].position = {v.position.x, h - v.position.y};
    verts[i].color = {To8(v.color.r), To8(v.color.g), To8(v.color.b), To8(v.color.a)};
    verts[i].tex_coord = {v.uv.x, v.uv.y};
  }
  SDL_RenderGeometry(renderer_, Tex(textures_, call.texture), verts.data(), static_cast<int>(verts.size()), nullptr,
                     0);
}

void SdlRenderer::DrawRect(TextureId texture, const Rect& src, const Rect& dst, Color tint, bool flipX, bool flipY) {
  SetClip(std::nullopt);
  float h = static_cast<float>(height());
  SDL_FRect d{dst.x, h - dst.yMax(), dst.width, dst.height};
  SDL_Texture* t = Tex(textures_, texture);
  if (!t) {
    SDL_SetRenderDrawColor(renderer_, To8(tint.r), To8(tint.g), To8(tint.b), To8(tint.a));
    SDL_RenderFillRectF(renderer_, &d);
    return;
  }
  SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.width),
             static_cast<int>(src.height)};
  SDL_SetTextureColorMod(t, To8(tint.r), To8(tint.g), To8(tint.b));
  SDL_SetTextureAlphaMod(t, To8(tint.a));
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip) SDL_RenderCopyExF(renderer_, t, &s, &d, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  else SDL_RenderCopyF(renderer_, t, &s, &d);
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
