/*
 * Turns the JSON of a content folder into ContentDefs and goes on past bad input: a problem is
 * appended as text and a default takes the place of the bad value. ReadContentDefs runs one
 * Reader, which parses content.json, then the item templates, then the characters, whose stages
 * pull in level files by id, and last the tutorial level. Templates must come before levels,
 * because objectives and placements are checked against the template map. Fields wraps one JSON
 * object for the typed reads, and it shares the caller's problem list with Reader, so messages
 * stay in the order they were met.
 */
#include "Scripts/Content/ContentReader.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

/// Reads typed fields of one JSON object, recording a problem that names the file and field.
class Fields {
 public:
  // Keeps references to the object and to the problem list, so both must outlive this reader; only
  // the location text is copied.
  Fields(const json& j, std::string where, std::vector<std::string>& problems)
      : j_(j), where_(std::move(where)), problems_(problems) {}

  // The comma in the return records the problem and then yields the default. A wrong type is
  // reported even for an optional field, and so is an explicit JSON null, since the key is then
  // present; only an absent optional field is silent.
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
  /// `n` numbers, or `def` when they are missing or not numbers (`found` tells which).
  template <size_t n>
  std::array<float, n> Floats(const char* key, bool required, std::array<float, n> def, bool* found = nullptr) {
    if (found) *found = false;
    const json* v = Get(key, required);
    if (!v) return def;
    // The list is taken whole or not at all: with n = 3, a list of two or four entries is reported
    // and the default is returned.
    const std::string expected = "a list of " + std::to_string(n) + " numbers";
    if (!v->is_array() || v->size() != n) return Bad(key, expected), def;
    std::array<float, n> out{};
    for (size_t i = 0; i < n; ++i) {
      // Returning def here, not out, keeps a half-filled array from escaping when a later entry is
      // no number.
      if (!(*v)[i].is_number()) return Bad(key, expected), def;
      // A JSON number beyond the range of float, such as 1e300, can become infinity here, which is
      // why callers test the result with AllFinite where it matters.
      out[i] = (*v)[i].get<float>();
    }
    // Set only on full success, so a caller can tell a position of 0, 0, 0 that was given from the
    // same value used as default.
    if (found) *found = true;
    return out;
  }
  // Null means absent or not a list, and the problem, if there is one, is already recorded, so
  // callers just skip their loop. The pointer leads into the wrapped JSON and lives no longer than
  // it.
  const json* Array(const char* key, bool required = true) {
    const json* v = Get(key, required);
    if (v && !v->is_array()) return Bad(key, "a list"), nullptr;
    return v;
  }
  // Joins location, field and reason, for example "x/content.json: characters[0]: image: must be a
  // text" for folder x.
  void Problem(const std::string& field, const std::string& what) {
    problems_.push_back(where_ + ": " + field + ": " + what);
  }

 private:
  // A value that is no object is treated as having no fields: its required fields are reported
  // missing and its optional ones take their defaults.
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

// True only when no entry is infinite or NaN; one bad entry fails the whole array.
template <size_t n>
bool AllFinite(const std::array<float, n>& v) {
  return std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); });
}

/// Reads one folder; each of its steps appends the problems it meets.
class Reader {
 public:
  Reader(const std::string& dir, const ContentFiles& files, std::vector<std::string>& problems)
      : files_(files), problems_(problems) {
    defs_.folder = dir;
  }

  // Can be called once per Reader, since it moves the result out. Without a readable content.json
  // it returns early with nothing but the folder set.
  ContentDefs Read() {
    std::string index = defs_.folder + "/content.json";
    auto j = ReadJson(index);
    if (!j) return std::move(defs_);
    // Runs before any level is read: with an empty template map, ReadLevel would report its
    // objectives and placements as naming unknown templates.
    ReadItems();
    Fields f(*j, index, problems_);
    defs_.fallbackLanguage = f.String("fallbackLanguage", false, "English");
    defs_.mainTheme = f.String("mainTheme", false);
    defs_.brand = f.String("brand", false, "brand.png");
    defs_.icon = f.String("icon", false, "icon.png");
    // Entries that are not text are skipped here without a problem, unlike the hosts below.
    if (const json* music = f.Array("gameplayMusic", false))
      for (const json& m : *music)
        if (m.is_string()) defs_.gameplayMusic.push_back(m.get<std::string>());
    if (const json* hosts = f.Array("webHosts", false))
      for (const json& h : *hosts) {
        if (h.is_string()) defs_.webHosts.push_back(h.get<std::string>());
        else f.Problem("webHosts", "every host must be a string");
      }
    if (const json* chars = f.Array("characters"))
      for (size_t ci = 0; ci < chars->size(); ++ci)
        ReadCharacter((*chars)[ci], index + ": characters[" + std::to_string(ci) + "]");
    // Read after the characters, so a tutorial that is also in a stage is already in the map and
    // is not parsed again. The id is stored only when its file could be read, which leaves it
    // empty otherwise.
    std::string tutorial = f.String("tutorialLevel", false);
    if (!tutorial.empty() && ReadLevel(tutorial)) defs_.tutorialLevel = tutorial;
    return std::move(defs_);
  }

 private:
  // Gives nothing both when the text cannot be had and when it does not parse; either way the
  // problem is recorded here, so callers need not report it.
  std::optional<json> ReadJson(const std::string& path) {
    std::string error;
    auto text = files_.readText(path, &error);
    if (!text) {
      problems_.push_back(error);  // it names the file
      return std::nullopt;
    }
    try {
      return json::parse(*text);
    } catch (const json::parse_error& e) {
      problems_.push_back(path + ": not valid JSON (" + e.what() + ")");
      return std::nullopt;
    }
  }

  // Takes a path relative to the content folder, as the sprite fields hold it.
  bool Exists(const std::string& rel) const { return files_.exists(defs_.folder + "/" + rel); }

  void ReadItems() {
    // Holds copies of the objects, because the parsed document they come from is gone before the
    // loop below runs.
    std::vector<std::pair<std::string, json>> entries;  // (where, object)
    std::string single = defs_.folder + "/items.json";
    if (files_.exists(single)) {
      if (auto j = ReadJson(single)) {
        Fields f(*j, single, problems_);
        if (const json* list = f.Array("templates"))
          for (size_t i = 0; i < list->size(); ++i)
            entries.emplace_back(single + ": templates[" + std::to_string(i) + "]", (*list)[i]);
      }
    }
    // These follow the entries of items.json, so on a repeated name the one in items.json is kept.
    // Both sources may be used together.
    for (const std::string& p : files_.jsonFiles(defs_.folder + "/items"))
      if (auto j = ReadJson(p)) entries.emplace_back(p, *j);
    if (entries.empty()) problems_.push_back(defs_.folder + ": no item templates (items.json or items/)");
    for (auto& [where, obj] : entries) {
      Fields f(obj, where, problems_);
      ItemTemplateDef def;
      def.name = f.String("name");
      def.id = f.String("id", false, def.name);
      def.sprite = f.String("sprite");
      def.scale = f.Floats<3>("scale", false, {1, 1, 1});
      def.collider = f.String("collider", false, "polygon");
      def.tapSound = f.String("tapSound", false);
      if (def.collider != "polygon" && def.collider != "box" && def.collider != "circle")
        f.Problem("collider", "must be polygon, box or circle, not '" + def.collider + "'");
      // The name is the key of the map, so an entry without one cannot be stored and is dropped.
      if (def.name.empty()) continue;
      // The first definition stays and the later one is reported and left out, which also keeps
      // templateOrder free of repeats.
      if (defs_.templates.count(def.name)) {
        f.Problem("name", "template '" + def.name + "' is defined twice");
        continue;
      }
      // A missing picture is reported, but the template is still stored, so levels that name it do
      // not report an unknown template as well.
      if (!def.sprite.empty() && !Exists(def.sprite)) f.Problem("sprite", "no file " + def.sprite);
      defs_.templateOrder.push_back(def.name);
      defs_.templates[def.name] = def;
    }
  }

  void ReadCharacter(const json& j, const std::string& where) {
    Fields cf(j, where, problems_);
    CharacterDef c;
    std::string name = cf.String("CharacterName");
    // An unknown name, or one that parses to None, leaves the character as None. It is still added
    // to the list with its stages.
    if (auto parsed = ParseCharacterName(name); parsed && *parsed != CharacterName::None) c.name = *parsed;
    else if (!name.empty()) cf.Problem("CharacterName", "'" + name + "' is not a character");
    c.image = cf.String("image", false);
    c.carImage = cf.String("carImage", false);
    c.color = cf.Floats<4>("color", false, {1, 1, 1, 1});
    if (const json* groups = cf.Array("levelGroup")) {
      for (size_t si = 0; si < groups->size(); ++si) {
        Fields sf((*groups)[si], where + ": levelGroup[" + std::to_string(si) + "]", problems_);
        // The stage is added before its levels are read, so a bad entry leaves an empty stage and
        // the later stages keep their index.
        std::vector<std::string>& stage = c.stages.emplace_back();
        if (const json* ids = sf.Array("levels"))
          for (const json& idv : *ids) {
            if (!idv.is_string()) {
              sf.Problem("levels", "must list level ids");
              continue;
            }
            // Only ids whose level could be read enter the stage, so a lookup of a stage's id in
            // the level map succeeds.
            if (ReadLevel(idv.get<std::string>())) stage.push_back(idv.get<std::string>());
          }
      }
    }
    defs_.characters.push_back(std::move(c));
  }

  /// Reads levels/<id>.json once; a file that cannot be read is tried (and named) at each mention.
  bool ReadLevel(const std::string& id) {
    // A level named in several stages is parsed once, and its problems are listed once.
    if (defs_.levels.count(id)) return true;
    std::string path = defs_.folder + "/levels/" + id + ".json";
    auto j = ReadJson(path);
    if (!j) return false;
    Fields f(*j, path, problems_);
    LevelDef L;
    L.file = path;
    L.id = f.String("id");
    // A mismatch is only reported. The map key and levelOrder use the id from the file name, while
    // the level's own id field keeps what the file says.
    if (L.id != id) f.Problem("id", "is '" + L.id + "' but the file is named for '" + id + "'");
    L.levelName = f.String("levelName");
    L.bgSprite = f.String("bgSprite");
    L.levelThumbnail = f.String("levelThumbnail", false);
    if (!L.bgSprite.empty() && !Exists(L.bgSprite)) f.Problem("bgSprite", "no file " + L.bgSprite);
    if (!L.levelThumbnail.empty() && !Exists(L.levelThumbnail))
      f.Problem("levelThumbnail", "no file " + L.levelThumbnail);
    auto pos = f.Floats<2>("bgPosition", false, {0, 0});
    auto scale = f.Floats<2>("bgScale", false, {1, 1});
    auto size = f.Floats<2>("bgSize", false, {0, 0});
    if (!AllFinite(pos)) f.Problem("bgPosition", "must be finite numbers"), pos = {0, 0};
    // The comma resets the value right after reporting it, so a scale such as 2, 0 becomes 1, 1 as
    // a whole and not just in its second entry.
    if (!AllFinite(scale) || scale[0] == 0 || scale[1] == 0)
      f.Problem("bgScale", "must be finite numbers other than 0"), scale = {1, 1};
    // A size of 9000 by 600 is over the 8192 limit, so it is reported and becomes 0, 0, which
    // stands for no size given.
    if (!AllFinite(size) || size[0] < 0 || size[1] < 0 || size[0] > kMaxBackgroundSide || size[1] > kMaxBackgroundSide)
      f.Problem("bgSize", "must be two sizes in pixels, at most " + std::to_string(kMaxBackgroundSide)), size = {0, 0};
    L.bgPosition = pos;
    L.bgScale = scale;
    L.bgSize = size;
    if (const json* objs = f.Array("objectives")) {
      for (size_t i = 0; i < objs->size(); ++i) {
        const json& v = (*objs)[i];
        std::string field = "objectives[" + std::to_string(i) + "]";
        if (!v.is_string()) {
          f.Problem(field, "must name an item template");
          // An empty entry holds the place of the bad one, so the objectives keep the positions
          // they have in the file.
          L.objectives.emplace_back();
          continue;
        }
        if (!defs_.templates.count(v.get<std::string>()))
          f.Problem(field, "names no item template '" + v.get<std::string>() + "'");
        L.objectives.emplace_back(v.get<std::string>());
      }
    }
    // Placements with a problem are pushed too, carrying their reason, so the list matches the
    // file index for index.
    if (const json* placed = f.Array("levels"))
      for (size_t i = 0; i < placed->size(); ++i) L.placements.push_back(ReadPlacement((*placed)[i], i, f, path));
    if (const json* pieces = f.Array("scenery", false))
      for (size_t i = 0; i < pieces->size(); ++i) L.scenery.push_back(ReadScenery((*pieces)[i], i, path));
    if (const json* pieces = f.Array("foreground", false))
      for (size_t i = 0; i < pieces->size(); ++i) L.foreground.push_back(ReadForeground((*pieces)[i], i, path));
    // Registered only at the end, but also when fields had problems; false is returned only when
    // the file could not be read or parsed.
    defs_.levelOrder.push_back(id);
    defs_.levels[id] = std::move(L);
    return true;
  }

  // Problems go to the list for people to read, while info.problem keeps the first reason that
  // stops this object from being built. The level's Fields is passed in so that a bad template
  // name is reported as a field of the level, such as levels[3].objectTemplate.
  PlacementDef ReadPlacement(const json& j, size_t i, Fields& level, const std::string& path) {
    Fields pf(j, path + ": levels[" + std::to_string(i) + "]", problems_);
    PlacementDef info;
    if (j.is_object() && j.contains("objectTemplate")) {
      const json& t = j["objectTemplate"];
      std::string field = "levels[" + std::to_string(i) + "].objectTemplate";
      if (!t.is_string()) {
        level.Problem(field, "must name an item template");
        info.problem = "it names no item template";
      } else {
        info.templateName = t.get<std::string>();
        if (!defs_.templates.count(info.templateName)) {
          level.Problem(field, "names no item template '" + info.templateName + "'");
          info.problem = "it names no item template '" + info.templateName + "'";
        }
      }
    } else {
      pf.Problem("objectTemplate", "missing");
      info.problem = "it names no item template";
    }
    auto r = pf.Floats<4>("rotation", false, {0, 0, 0, 1});
    bool hasPosition = false;
    auto p = pf.Floats<3>("position", true, {0, 0, 0}, &hasPosition);
    auto s = pf.Floats<3>("scale", false, {1, 1, 1});
    // A placement the game cannot draw is left out of the level (with this problem), never
    // handed to the physics and the camera.
    auto unplaceable = [&](const char* field, const std::string& what) {
      pf.Problem(field, what);
      if (info.problem.empty()) info.problem = std::string("its ") + field + " " + what;
    };
    // No new report is needed, because Floats has already recorded the missing or malformed list.
    if (!hasPosition) {
      if (info.problem.empty()) info.problem = "it has no position";
    } else if (!AllFinite(p)) {
      unplaceable("position", "must be finite numbers");
    }
    // Compares the squared length, so 1e-12 means a length of about one millionth. GameContent
    // normalizes this quaternion, and one of length 0 has no direction to keep; 0, 0, 0, 2 has
    // squared length 4 and passes.
    if (!AllFinite(r) || r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3] < 1e-12f)
      unplaceable("rotation", "must be a rotation (four finite numbers, not all 0)");
    // Only x and y are tested against 0; a z scale of 0 is accepted.
    if (!AllFinite(s) || s[0] == 0 || s[1] == 0)
      unplaceable("scale", "must be finite, with x and y other than 0 (an object of no size cannot be found)");
    // A placement with a problem keeps the default transform, so no infinite value is carried in
    // it.
    if (info.problem.empty()) {
      info.rotation = r;
      info.position = p;
      info.scale = s;
    }
    double order = pf.Number("ordenInLayer", false, 0);
    // The range must be checked before the cast, since converting a double that does not fit into
    // int32_t is undefined in C++. An order of 3000000000 is reported and becomes 0, and the
    // object is still placed. Written as a negation, the test would also catch NaN.
    if (!(order >= INT32_MIN && order <= INT32_MAX)) {
      pf.Problem("ordenInLayer", "must be a whole number of 32 bits");
      order = 0;
    }
    info.ordenInLayer = static_cast<int32_t>(order);
    info.flipX = pf.Bool("flipX", false, false);
    info.flipY = pf.Bool("flipY", false, false);
    return info;
  }

  // A faulty piece is returned with its first reason in problem, and GameContent skips it when it
  // builds the level.
  SceneryDef ReadScenery(const json& j, size_t i, const std::string& path) {
    Fields sf(j, path + ": scenery[" + std::to_string(i) + "]", problems_);
    SceneryDef piece;
    auto leaveOut = [&](const char* field, const std::string& what) {
      sf.Problem(field, what);
      if (piece.problem.empty()) piece.problem = std::string("its ") + field + " " + what;
    };
    piece.sprite = sf.String("sprite");
    if (piece.sprite.empty()) {
      if (piece.problem.empty()) piece.problem = "it names no picture";
    } else if (!Exists(piece.sprite)) {
      // Stricter than for templates and backgrounds: without its file the piece is marked to be
      // left out, not merely reported.
      leaveOut("sprite", "names no file " + piece.sprite);
    }
    bool hasPosition = false;
    piece.position = sf.Floats<3>("position", true, {0, 0, 0}, &hasPosition);
    if (!hasPosition) {
      if (piece.problem.empty()) piece.problem = "it has no position";
    } else if (!AllFinite(piece.position)) {
      leaveOut("position", "must be finite numbers");
    }
    piece.scale = sf.Floats<3>("scale", false, {1, 1, 1});
    if (!AllFinite(piece.scale) || piece.scale[0] == 0 || piece.scale[1] == 0)
      leaveOut("scale", "must be finite, with x and y other than 0");
    piece.flipX = sf.Bool("flipX", false, false);
    std::string motion = sf.String("motion", false, "wiggle");
    // An unknown motion is reported but does not set piece.problem, so the piece is still shown,
    // with the default wiggle.
    if (auto m = ParseSceneryMotion(motion)) piece.motion = *m;
    else sf.Problem("motion", "must be wiggle, hop or sway, not '" + motion + "'");
    piece.sound = sf.String("sound", false);
    return piece;
  }

  // Follows the same leave-out rules as ReadScenery, so a change to the checks of sprite, position
  // or scale there likely belongs here too. It reads no motion or sound, as these pieces are not
  // tapped.
  ForegroundDef ReadForeground(const json& j, size_t i, const std::string& path) {
    Fields ff(j, path + ": foreground[" + std::to_string(i) + "]", problems_);
    ForegroundDef piece;
    auto leaveOut = [&](const char* field, const std::string& what) {
      ff.Problem(field, what);
      if (piece.problem.empty()) piece.problem = std::string("its ") + field + " " + what;
    };
    piece.sprite = ff.String("sprite");
    if (piece.sprite.empty()) {
      if (piece.problem.empty()) piece.problem = "it names no picture";
    } else if (!Exists(piece.sprite)) {
      leaveOut("sprite", "names no file " + piece.sprite);
    }
    bool hasPosition = false;
    piece.position = ff.Floats<3>("position", true, {0, 0, 0}, &hasPosition);
    if (!hasPosition) {
      if (piece.problem.empty()) piece.problem = "it has no position";
    } else if (!AllFinite(piece.position)) {
      leaveOut("position", "must be finite numbers");
    }
    piece.scale = ff.Floats<3>("scale", false, {1, 1, 1});
    if (!AllFinite(piece.scale) || piece.scale[0] == 0 || piece.scale[1] == 0)
      leaveOut("scale", "must be finite, with x and y other than 0");
    piece.flipX = ff.Bool("flipX", false, false);
    return piece;
  }

  // Only referenced, so the caller's ContentFiles must live until Read returns; a temporary in the
  // call to ReadContentDefs lives long enough.
  const ContentFiles& files_;
  std::vector<std::string>& problems_;
  ContentDefs defs_;
};

}  // namespace

// The pointer leads into the map and holds until that entry is removed or the definitions are
// destroyed; an unknown id gives null.
const LevelDef* ContentDefs::Level(const std::string& id) const {
  auto it = levels.find(id);
  return it == levels.end() ? nullptr : &it->second;
}

const ItemTemplateDef* ContentDefs::Template(const std::string& name) const {
  auto it = templates.find(name);
  return it == templates.end() ? nullptr : &it->second;
}

// Appends to problems without clearing it, so entries the caller already had remain.
ContentDefs ReadContentDefs(const std::string& dir, const ContentFiles& files, std::vector<std::string>& problems) {
  return Reader(dir, files, problems).Read();
}
