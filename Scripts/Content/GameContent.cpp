#include "Scripts/Content/GameContent.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <set>

#include "Scripts/Gameplay/Item.h"
#include "Scripts/LevelId.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/PictureFile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

/// Reads typed fields of one JSON object, recording a problem that names the file and field.
class Fields {
 public:
  Fields(const json& j, std::string where, std::vector<std::string>& problems)
      : j_(j), where_(std::move(where)), problems_(problems) {}

  bool Has(const char* key) const { return j_.is_object() && j_.contains(key); }
  std::string String(const char* key, bool required = true, const std::string& def = "") {
    const json* v = Get(key, required);
    if (!v) return def;
    if (!v->is_string()) return Bad(key, "a text"), def;
    return v->get<std::string>();
  }
  double Number(const char* key, bool required = true, double def = 0) {
    const json* v = Get(key, required);
    if (!v) return def;
    if (!v->is_number()) return Bad(key, "a number"), def;
    return v->get<double>();
  }
  bool Bool(const char* key, bool required = true, bool def = false) {
    const json* v = Get(key, required);
    if (!v) return def;
    if (!v->is_boolean()) return Bad(key, "true or false"), def;
    return v->get<bool>();
  }
  std::vector<float> Floats(const char* key, size_t n, bool required = true, std::vector<float> def = {}) {
    const json* v = Get(key, required);
    if (!v) return def;
    if (!v->is_array() || v->size() != n) return Bad(key, "a list of " + std::to_string(n) + " numbers"), def;
    std::vector<float> out;
    for (const json& e : *v) {
      if (!e.is_number()) return Bad(key, "a list of " + std::to_string(n) + " numbers"), def;
      out.push_back(e.get<float>());
    }
    return out;
  }
  const json* Array(const char* key, bool required = true) {
    const json* v = Get(key, required);
    if (v && !v->is_array()) return Bad(key, "a list"), nullptr;
    return v;
  }
  void Problem(const std::string& field, const std::string& what) { problems_.push_back(where_ + ": " + field + ": " + what); }

 private:
  const json* Get(const char* key, bool required) {
    if (!j_.is_object() || !j_.contains(key)) {
      if (required) Problem(key, "missing");
      return nullptr;
    }
    return &j_.at(key);
  }
  void Bad(const char* key, const std::string& expected) { Problem(key, "must be " + expected); }
  const json& j_;
  std::string where_;
  std::vector<std::string>& problems_;
};

std::optional<json> ReadJson(const std::string& path, std::vector<std::string>& problems) {
  std::string error;
  auto text = files::ReadText(path, &error);
  if (!text) {
    problems.push_back(error);  // it names the file
    return std::nullopt;
  }
  try {
    return json::parse(*text);
  } catch (const json::parse_error& e) {
    problems.push_back(path + ": not valid JSON (" + e.what() + ")");
    return std::nullopt;
  }
}

bool AllFinite(const std::vector<float>& v) {
  return std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); });
}

Color ColorFrom(const std::vector<float>& c) {
  return c.size() == 4 ? Color(c[0], c[1], c[2], c[3]) : Color::white();
}
}  // namespace

GameContent& GameContent::Instance() {
  static GameContent content;
  return content;
}

void GameContent::Clear() {
  for (auto& [name, t] : templates_)
    if (t && Engine::Current()) DestroyImmediate(t.get());
  *this = GameContent();
}

SpritePtr GameContent::LoadSprite(const std::string& rel) const {
  if (rel.empty()) return nullptr;
  return Sprites::Load(folder_ + "/" + rel);
}

bool GameContent::ReadItems(std::vector<std::string>& problems) {
  std::vector<std::pair<std::string, json>> entries;  // (where, object)
  std::string single = folder_ + "/items.json";
  if (files::Exists(single)) {
    if (auto j = ReadJson(single, problems)) {
      Fields f(*j, single, problems);
      if (const json* list = f.Array("templates"))
        for (size_t i = 0; i < list->size(); ++i)
          entries.emplace_back(single + ": templates[" + std::to_string(i) + "]", (*list)[i]);
    }
  }
  std::error_code ec;
  if (fs::is_directory(folder_ + "/items", ec)) {
    std::vector<std::string> paths;
    for (auto& e : fs::directory_iterator(folder_ + "/items", ec))
      if (e.path().extension() == ".json") paths.push_back(e.path().string());
    std::sort(paths.begin(), paths.end());
    for (auto& p : paths)
      if (auto j = ReadJson(p, problems)) entries.emplace_back(p, *j);
  }
  if (entries.empty()) problems.push_back(folder_ + ": no item templates (items.json or items/)");
  for (auto& [where, obj] : entries) {
    Fields f(obj, where, problems);
    ItemTemplateDef def;
    def.name = f.String("name");
    def.id = f.String("id", false, def.name);
    def.sprite = f.String("sprite");
    auto scale = f.Floats("scale", 3, false, {1, 1, 1});
    def.scale = {scale[0], scale[1], scale[2]};
    def.collider = f.String("collider", false, "polygon");
    if (def.collider != "polygon" && def.collider != "box" && def.collider != "circle")
      f.Problem("collider", "must be polygon, box or circle, not '" + def.collider + "'");
    if (def.name.empty()) continue;
    if (templateDefs_.count(def.name)) {
      f.Problem("name", "template '" + def.name + "' is defined twice");
      continue;
    }
    if (!def.sprite.empty() && !files::Exists(folder_ + "/" + def.sprite)) f.Problem("sprite", "no file " + def.sprite);
    templateDefs_[def.name] = def;
    MakeTemplate(def);
  }
  return true;
}

void GameContent::MakeTemplate(const ItemTemplateDef& def) {
  if (!Engine::Current()) return;  // checking only
  GameObject* t = GameObject::CreateTemplate(def.name);
  t->transform()->SetLocalScale(def.scale);
  t->AddComponent<SpriteRenderer>();
  t->AddComponent<Item>([&](Item& item) { item.id = def.id; });
  if (def.collider == "box") t->AddComponent<BoxCollider2D>();
  else if (def.collider == "circle") t->AddComponent<CircleCollider2D>();
  else t->AddComponent<PolygonCollider2D>();
  templates_[def.name] = t;
}

GameObject* GameContent::Template(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

SceneLevelInfo* GameContent::ReadLevel(const std::string& id, std::vector<std::string>& problems) {
  if (auto it = levels_.find(id); it != levels_.end()) return it->second.level.get();
  std::string path = folder_ + "/levels/" + id + ".json";
  auto j = ReadJson(path, problems);
  if (!j) return nullptr;
  Fields f(*j, path, problems);
  LevelRecord rec;
  rec.file = path;
  rec.level = std::make_unique<SceneLevelInfo>();
  SceneLevelInfo& L = *rec.level;
  L.id = f.String("id");
  if (L.id != id) f.Problem("id", "is '" + L.id + "' but the file is named for '" + id + "'");
  L.levelName = f.String("levelName");
  rec.bgPath = f.String("bgSprite");
  rec.thumbPath = f.String("levelThumbnail", false);
  for (const std::string* p : {&rec.bgPath, &rec.thumbPath})
    if (!p->empty() && !files::Exists(folder_ + "/" + *p)) f.Problem(p == &rec.bgPath ? "bgSprite" : "levelThumbnail", "no file " + *p);
  auto pos = f.Floats("bgPosition", 2, false, {0, 0});
  auto scale = f.Floats("bgScale", 2, false, {1, 1});
  auto size = f.Floats("bgSize", 2, false, {0, 0});
  if (!AllFinite(pos)) f.Problem("bgPosition", "must be finite numbers"), pos = {0, 0};
  if (!AllFinite(scale) || scale[0] == 0 || scale[1] == 0) f.Problem("bgScale", "must be finite numbers other than 0"), scale = {1, 1};
  if (!AllFinite(size) || size[0] < 0 || size[1] < 0 || size[0] > pictures::kMaxSide || size[1] > pictures::kMaxSide)
    f.Problem("bgSize", Format("must be two sizes in pixels, at most {0}", pictures::kMaxSide)), size = {0, 0};
  L.bgPosition = {pos[0], pos[1]};
  L.bgScale = {scale[0], scale[1]};
  L.bgSize = {size[0], size[1]};
  auto templateRef = [&](const json& v, const std::string& field) -> Ref<GameObject> {
    if (!v.is_string()) {
      f.Problem(field, "must name an item template");
      return {};
    }
    std::string name = v.get<std::string>();
    if (!templateDefs_.count(name)) {
      f.Problem(field, "names no item template '" + name + "'");
      return {};
    }
    return Template(name);
  };
  if (const json* objs = f.Array("objectives")) {
    for (size_t i = 0; i < objs->size(); ++i) {
      std::string field = "objectives[" + std::to_string(i) + "]";
      Ref<GameObject> t = templateRef((*objs)[i], field);
      L.objectives.push_back(t);
      if ((*objs)[i].is_string()) L.objectiveNames.push_back((*objs)[i].get<std::string>());
    }
  }
  if (const json* placed = f.Array("levels")) {
    for (size_t i = 0; i < placed->size(); ++i) {
      std::string where = path + ": levels[" + std::to_string(i) + "]";
      Fields pf((*placed)[i], where, problems);
      SceneLevelInfo::SceneItemInfo info;
      if ((*placed)[i].is_object() && (*placed)[i].contains("objectTemplate")) {
        const json& t = (*placed)[i]["objectTemplate"];
        info.objectTemplate = templateRef(t, "levels[" + std::to_string(i) + "].objectTemplate");
        if (t.is_string()) info.templateName = t.get<std::string>();
        if (!t.is_string()) info.problem = "it names no item template";
        else if (!templateDefs_.count(info.templateName)) info.problem = "it names no item template '" + info.templateName + "'";
      } else {
        pf.Problem("objectTemplate", "missing");
        info.problem = "it names no item template";
      }
      auto r = pf.Floats("rotation", 4, false, {0, 0, 0, 1});
      auto p = pf.Floats("position", 3);
      auto s = pf.Floats("scale", 3, false, {1, 1, 1});
      // A placement the game cannot draw is left out of the level (with this problem), never
      // handed to the physics and the camera.
      auto unplaceable = [&](const char* field, const std::string& what) {
        pf.Problem(field, what);
        if (info.problem.empty()) info.problem = std::string("its ") + field + " " + what;
      };
      if (p.size() != 3) {
        if (info.problem.empty()) info.problem = "it has no position";
      } else if (!AllFinite(p)) {
        unplaceable("position", "must be finite numbers");
      }
      if (!AllFinite(r) || r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3] < 1e-12f)
        unplaceable("rotation", "must be a rotation (four finite numbers, not all 0)");
      if (!AllFinite(s) || s[0] == 0 || s[1] == 0)
        unplaceable("scale", "must be finite, with x and y other than 0 (an object of no size cannot be found)");
      if (!info.problem.empty()) {
        info.objectTemplate = {};
      } else {
        info.rotation = Quaternion(r[0], r[1], r[2], r[3]).normalized();
        info.position = {p[0], p[1], p[2]};
        info.scale = {s[0], s[1], s[2]};
      }
      double order = pf.Number("ordenInLayer", false, 0);
      if (!(order >= INT32_MIN && order <= INT32_MAX)) {
        pf.Problem("ordenInLayer", "must be a whole number of 32 bits");
        order = 0;
      }
      info.ordenInLayer = static_cast<int32_t>(order);
      info.flipX = pf.Bool("flipX", false, false);
      info.flipY = pf.Bool("flipY", false, false);
      L.levels.push_back(info);
    }
  }
  SceneLevelInfo* out = rec.level.get();
  levelOrder_.push_back(id);
  levels_[id] = std::move(rec);
  return out;
}

bool GameContent::Load(const std::string& dir, std::vector<std::string>* problemsOut) {
  Clear();
  folder_ = dir;
  std::vector<std::string> problems;
  std::string index = dir + "/content.json";
  auto j = ReadJson(index, problems);
  if (j) {
    ReadItems(problems);
    Fields f(*j, index, problems);
    fallbackLanguage_ = f.String("fallbackLanguage", false, "English");
    mainTheme_ = f.String("mainTheme", false);
    brand_ = f.String("brand", false, "brand.png");
    icon_ = f.String("icon", false, "icon.png");
    if (const json* music = f.Array("gameplayMusic", false))
      for (const json& m : *music)
        if (m.is_string()) gameplayMusic_.push_back(m.get<std::string>());
    if (const json* hosts = f.Array("webHosts", false))
      for (const json& h : *hosts) {
        if (h.is_string()) webHosts_.push_back(h.get<std::string>());
        else f.Problem("webHosts", "every host must be a string");
      }
    if (const json* chars = f.Array("characters")) {
      for (size_t ci = 0; ci < chars->size(); ++ci) {
        std::string where = index + ": characters[" + std::to_string(ci) + "]";
        Fields cf((*chars)[ci], where, problems);
        auto info = std::make_unique<CharacterInfo>();
        std::string name = cf.String("CharacterName");
        if (auto c = ParseCharacterName(name); c && *c != CharacterName::None) info->CharacterName = *c;
        else if (!name.empty()) cf.Problem("CharacterName", "'" + name + "' is not a character");
        characterPictures_[info.get()] = {cf.String("image", false), cf.String("carImage", false)};
        info->color = ColorFrom(cf.Floats("color", 4, false, {1, 1, 1, 1}));
        if (const json* groups = cf.Array("levelGroup")) {
          for (size_t si = 0; si < groups->size(); ++si) {
            Fields sf((*groups)[si], where + ": levelGroup[" + std::to_string(si) + "]", problems);
            CharacterInfo::SceneLevel stage;
            if (const json* ids = sf.Array("levels"))
              for (const json& idv : *ids) {
                if (!idv.is_string()) {
                  sf.Problem("levels", "must list level ids");
                  continue;
                }
                if (SceneLevelInfo* lvl = ReadLevel(idv.get<std::string>(), problems)) stage.AddLevel(lvl);
              }
            info->levelGroup.push_back(std::move(stage));
          }
        }
        characterPtrs_.push_back(info.get());
        characters_.push_back(std::move(info));
      }
    }
    std::string tutorial = f.String("tutorialLevel", false);
    if (!tutorial.empty()) tutorial_ = ReadLevel(tutorial, problems);
  }
  for (const auto& p : problems) Log::Error(p);
  if (problemsOut) problemsOut->insert(problemsOut->end(), problems.begin(), problems.end());
  return problems.empty();
}

SceneLevelInfo* GameContent::FindLevel(const std::string& id) const {
  auto it = levels_.find(id);
  return it == levels_.end() ? nullptr : it->second.level.get();
}

std::vector<std::string> GameContent::LevelIds() const {
  std::vector<std::string> ids;
  for (const CharacterInfo* c : characterPtrs_)
    for (const auto& stage : c->levelGroup)
      for (const SceneLevelInfo* l : stage.levels) ids.push_back(l->id);
  if (tutorial_) ids.push_back(tutorial_->id);
  return ids;
}

void GameContent::LoadPictures(SceneLevelInfo* level) {
  if (!level) return;
  auto it = levels_.find(level->id);
  if (it != levels_.end()) {
    if (!level->bgSprite) level->bgSprite = LoadSprite(it->second.bgPath);
    if (!level->bgSprite) level->bgSprite = PlainBackground(it->second);
    if (!level->levelThumbnail) level->levelThumbnail = LoadSprite(it->second.thumbPath);
  }
  std::set<std::string> names(level->objectiveNames.begin(), level->objectiveNames.end());
  for (const auto& p : level->levels) names.insert(p.templateName);
  for (const std::string& name : names) {
    GameObject* t = Template(name);
    if (!t) continue;
    Item* item = t->GetComponent<Item>();
    if (item && !item->sprite) item->SetSprite(LoadSprite(templateDefs_[name].sprite));
  }
}

SpritePtr GameContent::PlainBackground(LevelRecord& record) const {
  const SceneLevelInfo& L = *record.level;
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
  if (!record.plainBackgroundNoted) {
    record.plainBackgroundNoted = true;
    Log::Error(Format("{0}: bgSprite: {1} cannot be shown; a plain background of {2}x{3} pixels stands in", record.file,
                      record.bgPath.empty() ? std::string("no picture") : record.bgPath, std::lround(px.x),
                      std::lround(px.y)));
  }
  SpriteImport import;
  import.pixelsPerUnit = 100 / kScale;
  return Sprites::FromBitmap(std::move(b), "plain background", import);
}

void GameContent::ReleasePicturesExcept(const SceneLevelInfo* keep) {
  std::set<std::string> kept;
  if (keep) {
    kept.insert(keep->objectiveNames.begin(), keep->objectiveNames.end());
    for (const auto& p : keep->levels) kept.insert(p.templateName);
  }
  for (auto& [id, record] : levels_)
    if (record.level && record.level.get() != keep) record.level->bgSprite = nullptr;
  for (auto& [name, ref] : templates_) {
    if (kept.count(name)) continue;
    GameObject* t = ref.get();
    Item* item = t ? t->GetComponent<Item>() : nullptr;
    if (item && item->sprite) item->SetSprite(nullptr);
  }
  Sprites::ReleaseUnused();
}

void GameContent::Preload(SceneLevelInfo* level, SceneLoadContext& ctx) {
  if (!level) return;
  ctx.Add([this, level] { LoadPictures(level); });
}

void GameContent::LoadMenuPictures() {
  for (CharacterInfo* c : characterPtrs_) {
    auto& [image, car] = characterPictures_[c];
    if (!c->image) c->image = LoadSprite(image);
    if (!c->carImage) c->carImage = LoadSprite(car);
    for (auto& stage : c->levelGroup)
      for (SceneLevelInfo* l : stage.levels) {
        auto it = levels_.find(l->id);
        if (it != levels_.end() && !l->levelThumbnail) l->levelThumbnail = LoadSprite(it->second.thumbPath);
      }
  }
}

void GameContent::CheckInvariants(std::vector<std::string>& problems) const {
  const std::string index = folder_ + "/content.json";
  std::set<std::string> seenIds;
  std::map<std::string, std::string> stageOwner;  // stage segment -> main id
  std::vector<std::pair<std::string, std::string>> allIds;  // (id, its stage segment)
  for (const CharacterInfo* c : characterPtrs_)
    for (size_t si = 0; si < c->levelGroup.size(); ++si) {
      const auto& stage = c->levelGroup[si];
      std::string where = index + ": " + ToString(c->CharacterName) + " levelGroup[" + std::to_string(si) + "]";
      if (stage.levels.empty()) {
        problems.push_back(where + ": a stage needs at least one level");
        continue;
      }
      std::string stageSeg;
      std::set<std::string> modes;
      for (const SceneLevelInfo* l : stage.levels) {
        auto seg = LevelId::Split(l->id);
        auto parts = seg.size() == 3 ? LevelId::Read(l->id) : std::nullopt;
        if (!parts) {
          problems.push_back(where + ": level id '" + l->id + "' is not Character_Stage_Mode");
          continue;
        }
        if (!seenIds.insert(l->id).second) problems.push_back(where + ": level id '" + l->id + "' appears twice");
        if (parts->character != c->CharacterName)
          problems.push_back(where + ": level '" + l->id + "' belongs to another character");
        if (stageSeg.empty()) stageSeg = parts->stage;
        else if (parts->stage != stageSeg) problems.push_back(where + ": level '" + l->id + "' has another stage segment");
        if (!modes.insert(seg[2]).second) problems.push_back(where + ": mode " + seg[2] + " appears twice");
        allIds.emplace_back(l->id, parts->stage);
        // Every objective must be findable: some placed object has its Item id.
        std::set<std::string> placedIds;
        for (const auto& p : l->levels)
          if (auto it = templateDefs_.find(p.templateName); it != templateDefs_.end()) placedIds.insert(it->second.id);
        for (const std::string& o : l->objectiveNames)
          if (auto it = templateDefs_.find(o); it != templateDefs_.end() && !placedIds.count(it->second.id))
            problems.push_back(folder_ + "/levels/" + l->id + ".json: objectives: '" + o + "' is placed nowhere in the level");
        if (l->objectives.empty()) problems.push_back(folder_ + "/levels/" + l->id + ".json: objectives: none");
      }
      if (!stageSeg.empty()) stageOwner[stageSeg] = stage.sceneName();
    }
  // The tutorial level belongs to no stage, but the menus may still look its stage up.
  if (tutorial_) {
    auto parts = LevelId::Split(tutorial_->id).size() == 3 ? LevelId::Read(tutorial_->id) : std::nullopt;
    if (!parts) {
      problems.push_back(index + ": tutorialLevel: level id '" + tutorial_->id + "' is not Character_Stage_Mode");
    } else {
      if (!seenIds.insert(tutorial_->id).second)
        problems.push_back(index + ": tutorialLevel: level '" + tutorial_->id + "' is also in a stage");
      stageOwner.emplace(parts->stage, tutorial_->id);
      allIds.emplace_back(tutorial_->id, parts->stage);
    }
  }
  // A stage is recognised by its segment: no segment may occur inside an id of another stage.
  for (const auto& [seg, mainId] : stageOwner)
    for (const auto& [id, otherSeg] : allIds)
      if (otherSeg != seg && id.find(seg) != std::string::npos)
        problems.push_back(index + ": stage segment '" + seg + "' occurs inside level id '" + id + "' of another stage");
}
