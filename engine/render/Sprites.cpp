#include "engine/render/Sprites.h"

#include <chrono>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/PictureFile.h"
#include "engine/render/PictureQueue.h"

namespace engine {

namespace {

std::optional<Bitmap> Decode(IRenderer& r, const std::string& path, std::string& error);

// What the worker may hold decoded before the frames make textures of it: a few frames' worth
// of object pictures; a background (3200x1800, 22 MB) goes through alone.
constexpr size_t kAheadBudgetBytes = size_t{8} << 20;

struct OwnedTexture;

/// A picture decoded ahead whose texture is being written a strip at a time.
struct StripUpload {
  std::string path;  // resolved
  SpriteImport import;
  std::shared_ptr<const Bitmap> pixels;
  std::shared_ptr<OwnedTexture> texture;
  int row = 0;           // the first row not written yet
  size_t heldBytes = 0;  // counted against the worker's budget until the texture is whole
};

struct SpriteCache {
  explicit SpriteCache(Engine& e) : engine(e), serial(++lastSerial) {}
  Engine& engine;
  uint64_t serial;  // tells textures of this engine from those of an earlier one
  std::map<std::string, SpritePtr> byKey;
  std::map<std::string, SpriteImport> aheadImports;  // by resolved path, for LoadDecodedAhead
  std::optional<StripUpload> upload;                 // one picture decoded ahead reaching its texture
  static inline uint64_t lastSerial = 0;
  // Last, so that its worker stops before anything else of the cache goes.
  std::unique_ptr<PictureQueue> ahead;

  PictureQueue* Ahead() {
    IRenderer* r = engine.platform().renderer;
    if (!ahead && r) {
      ahead = std::make_unique<PictureQueue>(
          [r](const std::string& path, std::string& error) { return Decode(*r, path, error); },
          r->ThreadStateCleanup());
      ahead->Budget(kAheadBudgetBytes, pictures::DecodedBytes);
    }
    return ahead.get();
  }
};

std::string Resolve(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::path(path).is_relative() && !fs::exists(path, ec)) {
    std::string root = Application::contentPath();
    if (!root.empty()) {
      fs::path p = fs::path(root) / path;
      if (fs::exists(p, ec)) return p.string();
    }
  }
  return path;
}

// The picture when the file may be decoded and holds a picture of a sane size; otherwise `error` says why.
std::optional<Bitmap> Decode(IRenderer& r, const std::string& path, std::string& error) {
  if (!pictures::MayDecode(path, &error)) return std::nullopt;
  std::optional<Bitmap> img = r.LoadImage(path, &error);
  if (!img || img->width <= 0 || img->height <= 0) {
    if (error.empty()) error = "empty picture";
    return std::nullopt;
  }
  if (!pictures::WithinLimits(img->width, img->height, &error)) return std::nullopt;
  return img;
}

std::string CacheKey(const std::string& path, const SpriteImport& im) {
  return Format("{0}|{1}|{2},{3}|{4},{5},{6},{7}|{8}", path, im.pixelsPerUnit, im.pivot.x, im.pivot.y, im.border.x,
                im.border.y, im.border.z, im.border.w, im.keepPixels ? 1 : 0);
}

// Owns a texture made for one sprite; releases it only while the engine that made it still runs
// (a later engine's renderer has its own, unrelated texture ids).
struct OwnedTexture {
  TextureId id = 0;
  uint64_t serial = 0;
  ~OwnedTexture() {
    if (!id) return;
    SpriteCache* c = FindRunningState<SpriteCache>();
    if (c && c->serial == serial && c->engine.platform().renderer) c->engine.platform().renderer->DestroyTexture(id);
  }
};

// A sprite that keeps its texture owner alive beside it.
struct OwningSprite {
  Sprite sprite;
  std::shared_ptr<OwnedTexture> texture;
};

/// The sprite of `pixels`, over `texture` when one holding them is already made.
SpritePtr Make(std::shared_ptr<const Bitmap> pixels, std::string name, const SpriteImport& im,
               std::shared_ptr<OwnedTexture> texture = nullptr) {
  SpriteCache* cache = RunningState<SpriteCache>();
  IRenderer* r = cache ? cache->engine.platform().renderer : nullptr;
  auto holder = std::make_shared<OwningSprite>();
  holder->texture = texture ? std::move(texture) : std::make_shared<OwnedTexture>();
  if (r && !holder->texture->id) {
    holder->texture->id = r->CreateTexture(*pixels);
    holder->texture->serial = cache->serial;
  }
  Sprite& s = holder->sprite;
  s.name = std::move(name);
  s.texture = holder->texture->id;
  s.rect = Rect(0, 0, static_cast<float>(pixels->width), static_cast<float>(pixels->height));
  if (im.keepPixels) s.pixels = std::move(pixels);
  s.pivot = im.pivot;
  s.pixelsPerUnit = im.pixelsPerUnit > 0 ? im.pixelsPerUnit : 100.0f;
  s.border = im.border;
  return SpritePtr(holder, &holder->sprite);
}

/// A picture of more pixels than this (a background) reaches its texture a strip at a time
/// rather than in one frame: 3200x1800 takes some 17 ms at once on the software renderer.
constexpr int64_t kStripPixels = int64_t{1024} * 1024;
constexpr int kStripRows = 96;

bool ByStrips(const Bitmap& b) { return int64_t{b.width} * b.height > kStripPixels; }

/// Writes strips of the picture being uploaded until it is whole or the time since `start` passes
/// `budgetSeconds` (at least one strip); once whole, its sprite joins the cache.
void ContinueUpload(SpriteCache& c, std::chrono::steady_clock::time_point start, double budgetSeconds) {
  if (!c.upload) return;
  StripUpload& u = *c.upload;
  IRenderer* r = c.engine.platform().renderer;
  const int height = u.pixels->height;
  while (r && u.texture->id && u.row < height) {
    const int rows = std::min(kStripRows, height - u.row);
    r->UpdateTextureRows(u.texture->id, *u.pixels, u.row, rows);
    u.row += rows;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > budgetSeconds) break;
  }
  if (r && u.texture->id && u.row < height) return;
  if (c.ahead) c.ahead->LetGo(u.heldBytes);
  std::string name = std::filesystem::path(u.path).stem().string();
  SpritePtr sprite = Make(std::move(u.pixels), std::move(name), u.import, std::move(u.texture));
  c.byKey[CacheKey(u.path, u.import)] = std::move(sprite);
  c.upload.reset();
}

/// The sprite of a picture decoded for `resolved` (or the failure `error` names), kept in the cache.
/// A picture `taken` from the worker counts against its budget until its texture is made.
SpritePtr Adopt(SpriteCache& c, const std::string& resolved, const SpriteImport& import, std::optional<Bitmap> img,
                const std::string& error, bool taken) {
  c.aheadImports.erase(resolved);
  SpritePtr sprite;
  if (img) {
    std::string name = std::filesystem::path(resolved).stem().string();
    const size_t bytes = img->rgba.size();
    sprite = Make(std::make_shared<const Bitmap>(std::move(*img)), std::move(name), import);
    // Its texture is made: the worker may decode the next picture.
    if (taken && c.ahead) c.ahead->LetGo(bytes);
  } else {
    Log::Error(Format("Sprites: cannot load {0}: {1}", resolved, error));
  }
  c.byKey[CacheKey(resolved, import)] = sprite;
  return sprite;
}

/// Starts writing a decoded picture into a texture of its size made now, a strip at a time.
void StartUpload(SpriteCache& c, const std::string& resolved, const SpriteImport& import, Bitmap image) {
  IRenderer* r = c.engine.platform().renderer;
  StripUpload u;
  u.path = resolved;
  u.import = import;
  u.texture = std::make_shared<OwnedTexture>();
  if (r) {
    Bitmap blank;  // a texture of the picture's size, its pixels still to come
    blank.width = image.width;
    blank.height = image.height;
    u.texture->id = r->CreateTexture(blank);
    u.texture->serial = c.serial;
  }
  u.heldBytes = image.rgba.size();
  u.pixels = std::make_shared<const Bitmap>(std::move(image));
  c.upload = std::move(u);
}

}  // namespace

SpritePtr Sprites::Load(const std::string& path, const SpriteImport& import) {
  SpriteCache* cache = RunningState<SpriteCache>();
  if (!cache) {
    Log::Error(Format("Sprites: no engine is running; cannot load {0}", path));
    return nullptr;
  }
  std::string resolved = Resolve(path);
  std::string key = CacheKey(resolved, import);
  if (cache->upload && CacheKey(cache->upload->path, cache->upload->import) == key)
    ContinueUpload(*cache, std::chrono::steady_clock::now(), std::numeric_limits<double>::infinity());  // wanted now
  if (auto it = cache->byKey.find(key); it != cache->byKey.end()) return it->second;
  IRenderer* r = cache->engine.platform().renderer;
  if (!r) {
    Log::Error(Format("Sprites: no renderer to decode {0}", resolved));
    cache->aheadImports.erase(resolved);
    cache->byKey[key] = nullptr;
    return nullptr;
  }
  std::string error;
  const bool ahead = cache->ahead && cache->ahead->Holds(resolved);
  std::optional<Bitmap> img = ahead ? cache->ahead->Take(resolved, error, true) : Decode(*r, resolved, error);
  return Adopt(*cache, resolved, import, std::move(img), error, ahead);
}

void Sprites::DecodeAhead(const std::string& path, const SpriteImport& import) {
  SpriteCache* cache = RunningState<SpriteCache>();
  if (!cache) return;
  std::string resolved = Resolve(path);
  if (cache->byKey.count(CacheKey(resolved, import))) return;
  if (cache->upload && cache->upload->path == resolved) return;
  if (PictureQueue* q = cache->Ahead()) {
    q->Ask(resolved);
    cache->aheadImports.emplace(resolved, import);
  }
}

bool Sprites::LoadDecodedAhead(double budgetSeconds) {
  SpriteCache* c = FindRunningState<SpriteCache>();
  if (!c || !c->ahead) return true;
  c->ahead->Ready();  // without a worker, this decodes the next one
  auto start = std::chrono::steady_clock::now();
  auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  // The pictures after one being uploaded wait for it, so textures are made in the order asked.
  ContinueUpload(*c, start, budgetSeconds);
  if (c->upload) return false;
  for (const std::string& path : c->ahead->Decoded()) {
    auto it = c->aheadImports.find(path);
    const SpriteImport import = it != c->aheadImports.end() ? it->second : SpriteImport{};
    if (c->byKey.count(CacheKey(path, import)) || !c->ahead->Holds(path)) {
      Load(path, import);
    } else {
      std::string error;
      std::optional<Bitmap> img = c->ahead->Take(path, error, true);
      if (img && ByStrips(*img)) {
        c->aheadImports.erase(path);
        StartUpload(*c, path, import, std::move(*img));
        ContinueUpload(*c, start, budgetSeconds);
        if (c->upload) return false;
      } else {
        // Small enough to be made at once.
        Adopt(*c, path, import, std::move(img), error, true);
      }
    }
    if (spent() > budgetSeconds) break;
  }
  return c->ahead->size() == 0 && !c->upload;
}

bool Sprites::IsLoaded(const std::string& path, const SpriteImport& import) {
  SpriteCache* c = FindRunningState<SpriteCache>();
  return c && c->byKey.count(CacheKey(Resolve(path), import)) > 0;
}

bool Sprites::DecodedAhead() {
  SpriteCache* c = FindRunningState<SpriteCache>();
  return !c || !c->ahead || c->ahead->Ready();
}

void Sprites::DropDecodedAhead() {
  if (SpriteCache* c = FindRunningState<SpriteCache>(); c && c->ahead) {
    c->ahead->DropAll();
    c->aheadImports.clear();
  }
  if (SpriteCache* c = FindRunningState<SpriteCache>(); c && c->upload) {
    if (c->ahead) c->ahead->LetGo(c->upload->heldBytes);
    c->upload.reset();
  }
}

size_t Sprites::decodedAheadCount() {
  SpriteCache* c = FindRunningState<SpriteCache>();
  return (c && c->ahead ? c->ahead->size() : 0) + (c && c->upload ? 1 : 0);
}

SpritePtr Sprites::FromBitmap(Bitmap image, std::string name, const SpriteImport& import) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    Log::Error(Format("Sprites: picture for {0} has no pixels or a wrong size", name));
    return nullptr;
  }
  return Make(std::make_shared<const Bitmap>(std::move(image)), std::move(name), import);
}

SpritePtr Sprites::FromPixels(std::shared_ptr<const Bitmap> image, std::string name, const SpriteImport& import) {
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4) {
    Log::Error(Format("Sprites: picture for {0} has no pixels or a wrong size", name));
    return nullptr;
  }
  return Make(std::move(image), std::move(name), import);
}

SpritePtr Sprites::FromRegion(const SpritePtr& sheet, Rect region, std::string name, const SpriteImport& import) {
  if (!sheet) return nullptr;
  // The region shares the sheet's picture and texture, so it keeps the sheet alive.
  auto keep = std::make_shared<std::pair<SpritePtr, Sprite>>(sheet, *sheet);
  Sprite& s = keep->second;
  s.name = std::move(name);
  s.rect = region;
  s.pivot = import.pivot;
  s.pixelsPerUnit = import.pixelsPerUnit > 0 ? import.pixelsPerUnit : 100.0f;
  s.border = import.border;
  return SpritePtr(keep, &keep->second);
}

void Sprites::LetGoOfPixels(const SpritePtr& sprite) {
  // Every sprite is made here as a mutable object behind a pointer to const.
  if (sprite) const_cast<Sprite&>(*sprite).pixels.reset();
}

void Sprites::ClearCache() {
  if (SpriteCache* c = FindRunningState<SpriteCache>()) c->byKey.clear();
}

size_t Sprites::ReleaseUnused() {
  SpriteCache* c = FindRunningState<SpriteCache>();
  if (!c) return 0;
  // Failed loads (null) stay, so a missing file is reported once.
  return std::erase_if(c->byKey, [](const auto& kv) { return kv.second && kv.second.use_count() == 1; });
}

size_t Sprites::cachedCount() {
  SpriteCache* c = FindRunningState<SpriteCache>();
  return c ? c->byKey.size() : 0;
}

}  // namespace engine
