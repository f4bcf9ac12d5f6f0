#include "Scripts/Content/ContentPictures.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Scripts/Content/GameContent.h"
#include "Scripts/Gameplay/Item.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SpriteOutline.h"
#include "engine/render/PictureFile.h"
#include "engine/render/Sprites.h"

using namespace engine;

namespace {

SpritePtr LoadSprite(const GameContent& content, const std::string& rel, const SpriteImport& import = {}) {
  if (rel.empty()) return nullptr;
  return Sprites::Load(content.folder() + "/" + rel, import);
}

/// A picture only drawn (a background, the foreground, a stage card, a portrait, a vehicle):
/// nothing traces it or tests taps against its pixels, so only its texture is kept.
SpriteImport DrawnOnly() {
  SpriteImport import;
  import.keepPixels = false;
  return import;
}

/// Scenery answers taps by its outline: traced as it loads, with the settings of the collider it
/// is placed with, its decoded picture can go.
SpritePtr LoadScenery(const GameContent& content, const std::string& rel) {
  SpritePtr sprite = LoadSprite(content, rel);
  if (sprite && sprite->pixels) {
    Outlines::ForSprite(sprite, PolygonCollider2D().outlineSettings);
    Sprites::LetGoOfPixels(sprite);
  }
  return sprite;
}

/// The names of the templates a level shows: its objectives and its placements.
std::set<std::string> TemplatesOf(const SceneLevelInfo& level) {
  std::set<std::string> names(level.objectiveNames.begin(), level.objectiveNames.end());
  for (const auto& p : level.levels) names.insert(p.templateName);
  return names;
}

}  // namespace

void ContentPictures::DecodeAhead(const GameContent& content, SceneLevelInfo* level) {
  if (aheadFor_ != level) Sprites::DropDecodedAhead();
  aheadFor_ = level;
  if (!level) return;
  auto ask = [&](const std::string& rel, const SpriteImport& import = {}) {
    if (!rel.empty()) Sprites::DecodeAhead(content.folder() + "/" + rel, import);
  };
  // The background first: it takes the longest, and the level cannot show without it.
  if (const LevelDef* def = content.defs().Level(level->id)) {
    if (!level->bgSprite) ask(def->bgSprite, DrawnOnly());
    if (!level->levelThumbnail) ask(def->levelThumbnail, DrawnOnly());
  }
  for (const auto& piece : level->scenery)
    if (!piece.sprite) ask(piece.spritePath);
  for (const auto& piece : level->foreground)
    if (!piece.sprite) ask(piece.spritePath, DrawnOnly());
  for (const std::string& name : TemplatesOf(*level)) {
    GameObject* t = content.Template(name);
    Item* item = t ? t->GetComponent<Item>() : nullptr;
    const ItemTemplateDef* def = content.defs().Template(name);
    if (item && !item->sprite && def) ask(def->sprite);
  }
}

void ContentPictures::LoadLevel(const GameContent& content, SceneLevelInfo* level) {
  // What was decoded ahead for another level is not this one's to use.
  if (aheadFor_ != level) Sprites::DropDecodedAhead();
  aheadFor_ = nullptr;
  if (!level) return;
  if (const LevelDef* def = content.defs().Level(level->id)) {
    if (!level->bgSprite) level->bgSprite = LoadSprite(content, def->bgSprite, DrawnOnly());
    if (!level->bgSprite) level->bgSprite = PlainBackground(*level, *def);
    if (!level->levelThumbnail) level->levelThumbnail = LoadSprite(content, def->levelThumbnail, DrawnOnly());
  }
  for (auto& piece : level->scenery)
    if (!piece.sprite) piece.sprite = LoadScenery(content, piece.spritePath);
  for (auto& piece : level->foreground)
    if (!piece.sprite) piece.sprite = LoadSprite(content, piece.spritePath, DrawnOnly());
  for (const std::string& name : TemplatesOf(*level)) LoadTemplate(content, name);
}

bool ContentPictures::LoadDecoded(const GameContent& content, SceneLevelInfo* level, double budgetSeconds) {
  const auto start = std::chrono::steady_clock::now();
  const bool all = Sprites::LoadDecodedAhead(budgetSeconds);
  if (!level) return all;
  // Tracing an object's outline takes up to a few milliseconds: those left once the frame's
  // budget is spent are traced at the next ask (at least one at each, so the load goes on).
  bool tracedOne = false;
  for (const std::string& name : TemplatesOf(*level)) {
    GameObject* t = content.Template(name);
    Item* item = t ? t->GetComponent<Item>() : nullptr;
    const ItemTemplateDef* def = content.defs().Template(name);
    if (!item || item->sprite || !def || def->sprite.empty() ||
        !Sprites::IsLoaded(content.folder() + "/" + def->sprite))
      continue;
    if (tracedOne && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > budgetSeconds)
      return false;
    LoadTemplate(content, name);
    tracedOne = true;
  }
  return all;
}

bool ContentPictures::TraceScenery(const GameContent& content, SceneLevelInfo& level, size_t& next,
                                   double budgetSeconds) {
  const auto start = std::chrono::steady_clock::now();
  while (next < level.scenery.size()) {
    auto& piece = level.scenery[next];
    if (!piece.sprite && !piece.spritePath.empty()) {
      piece.sprite = LoadScenery(content, piece.spritePath);
    } else if (piece.sprite && piece.sprite->pixels) {
      Outlines::ForSprite(piece.sprite, PolygonCollider2D().outlineSettings);
      Sprites::LetGoOfPixels(piece.sprite);
    }
    ++next;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > budgetSeconds) break;
  }
  return next >= level.scenery.size();
}

void ContentPictures::LoadTemplate(const GameContent& content, const std::string& name) {
  GameObject* t = content.Template(name);
  if (!t) return;
  Item* item = t->GetComponent<Item>();
  const ItemTemplateDef* def = content.defs().Template(name);
  if (!item || item->sprite) return;
  SpritePtr sprite = LoadSprite(content, def ? def->sprite : std::string());
  // Taps are tested against the object's outline, and nothing else reads its pixels: traced now,
  // as the level loads, its decoded picture can go (a picture as large again as its texture).
  if (auto* polygon = t->GetComponent<PolygonCollider2D>(); sprite && polygon) {
    Outlines::ForSprite(sprite, polygon->outlineSettings);
    Sprites::LetGoOfPixels(sprite);
  }
  item->SetSprite(std::move(sprite));
}

SpritePtr ContentPictures::PlainBackground(const SceneLevelInfo& L, const LevelDef& def) {
  // The authored size, or else one that holds every placement with room around it.
  Vector2 px = L.bgSize;
  if (px.x <= 0 || px.y <= 0) {
    float halfW = 9.6f, halfH = 5.4f;  // a screen of the play camera
    for (const auto& p : L.levels) {
      halfW = std::max(halfW, std::fabs(p.position.x - L.bgPosition.x) + 2);
      halfH = std::max(halfH, std::fabs(p.position.y - L.bgPosition.y) + 2);
    }
    px = {std::min(2 * halfW * 100 / std::fabs(L.bgScale.x), float(pictures::kMaxSide)),
          std::min(2 * halfH * 100 / std::fabs(L.bgScale.y), float(pictures::kMaxSide))};
  }
  // One pixel of the stand-in covers ten of the picture: the size is kept, the memory is not spent.
  constexpr float kScale = 10;
  Bitmap b;
  b.width = std::max(1, static_cast<int>(std::lround(px.x / kScale)));
  b.height = std::max(1, static_cast<int>(std::lround(px.y / kScale)));
  b.rgba.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height) * 4);
  for (size_t i = 0; i < b.rgba.size(); i += 4) {
    b.rgba[i] = 206, b.rgba[i + 1] = 222, b.rgba[i + 2] = 184, b.rgba[i + 3] = 255;  // a pale meadow green
  }
  if (plainNoted_.insert(L.id).second) {
    Log::Error(Format("{0}: bgSprite: {1} cannot be shown; a plain background of {2}x{3} pixels stands in", def.file,
                      def.bgSprite.empty() ? std::string("no picture") : def.bgSprite, std::lround(px.x),
                      std::lround(px.y)));
  }
  SpriteImport import;
  import.pixelsPerUnit = 100 / kScale;
  return Sprites::FromBitmap(std::move(b), "plain background", import);
}

void ContentPictures::ReleaseExcept(const GameContent& content, const SceneLevelInfo* keep) {
  if (aheadFor_ != keep) {
    Sprites::DropDecodedAhead();
    aheadFor_ = nullptr;
  }
  std::set<std::string> kept;
  if (keep) kept = TemplatesOf(*keep);
  for (const auto& [id, def] : content.defs().levels)
    if (SceneLevelInfo* level = content.FindLevel(id); level && level != keep) {
      level->bgSprite = nullptr;
      for (auto& piece : level->scenery) piece.sprite = nullptr;
      for (auto& piece : level->foreground) piece.sprite = nullptr;
    }
  for (const auto& [name, ref] : content.templates().all()) {
    if (kept.count(name)) continue;
    GameObject* t = ref.get();
    Item* item = t ? t->GetComponent<Item>() : nullptr;
    if (item && item->sprite) item->SetSprite(nullptr);
  }
  Sprites::ReleaseUnused();
}

void ContentPictures::DecodeMenusAhead(const GameContent& content) {
  auto ask = [&](const std::string& rel) {
    if (!rel.empty()) Sprites::DecodeAhead(content.folder() + "/" + rel, DrawnOnly());
  };
  const auto& characters = content.characters();
  for (size_t i = 0; i < characters.size(); ++i) {
    const CharacterInfo* c = characters[i];
    const CharacterDef& def = content.defs().characters[i];
    if (!c->image) ask(def.image);
    if (!c->carImage) ask(def.carImage);
    for (const auto& stage : c->levelGroup)
      for (const SceneLevelInfo* l : stage.levels)
        if (const LevelDef* ld = content.defs().Level(l->id); ld && !l->levelThumbnail) ask(ld->levelThumbnail);
  }
}

void ContentPictures::LoadMenus(const GameContent& content) {
  const auto& characters = content.characters();
  for (size_t i = 0; i < characters.size(); ++i) {
    CharacterInfo* c = characters[i];
    const CharacterDef& def = content.defs().characters[i];
    if (!c->image) c->image = LoadSprite(content, def.image, DrawnOnly());
    if (!c->carImage) c->carImage = LoadSprite(content, def.carImage, DrawnOnly());
    for (auto& stage : c->levelGroup)
      for (SceneLevelInfo* l : stage.levels)
        if (const LevelDef* ld = content.defs().Level(l->id); ld && !l->levelThumbnail)
          l->levelThumbnail = LoadSprite(content, ld->levelThumbnail, DrawnOnly());
  }
}

void ContentPictures::ReleaseMenus(const GameContent& content, const SceneLevelInfo* shown) {
  for (CharacterInfo* c : content.characters()) {
    c->carImage = nullptr;
    for (auto& stage : c->levelGroup)
      for (SceneLevelInfo* l : stage.levels)
        if (l != shown) l->levelThumbnail = nullptr;
  }
}
