#pragma once
// Reads a content folder's JSON into plain definitions: what each file says, with every problem
// named by its file and field, and nothing built from it yet. No engine in it (only the standard
// library, nlohmann json and the game's enums), so it can be tested and fuzzed on its own; the
// files come through ContentFiles, so a test can hand it a folder that lives only in memory.
//
// Layout of the folder (all JSON, UTF-8):
//   content.json        characters in play order (their stages and level ids), the tutorial level,
//                       the main theme and play music, the fallback language
//   items.json          the item templates (or one file per template under items/)
//   levels/<id>.json    one level each: its background, placed objects, objectives and the
//                       scenery that answers taps
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/GameEnums.h"

/// The largest side of a background the content may declare, in pixels: the largest texture many
/// phones hold (the picture loader refuses anything larger).
inline constexpr int kMaxBackgroundSide = 8192;

struct ItemTemplateDef {
  std::string name;
  std::string id;
  std::string sprite;  // path relative to the content folder
  std::array<float, 3> scale = {1, 1, 1};
  std::string collider = "polygon";  // polygon, box or circle
  std::string tapSound;              // the sound of a tap that finds it unwanted; empty: the common one
};

/// A piece of scenery a level places in front of its background (behind every object), which
/// answers a tap with a motion and a sound.
struct SceneryDef {
  std::string problem;  // why it cannot be shown (then the level leaves it out); empty when it can
  std::string sprite;   // path relative to the content folder
  std::array<float, 3> position = {0, 0, 0};
  std::array<float, 3> scale = {1, 1, 1};
  bool flipX = false;
  SceneryMotion motion = SceneryMotion::Wiggle;
  std::string sound;  // a sound of the catalogue; empty: silent
};

/// A piece of a level's foreground: drawn in front of every placed object, and never tapped.
struct ForegroundDef {
  std::string problem;  // why it cannot be shown (then the level leaves it out); empty when it can
  std::string sprite;   // path relative to the content folder
  std::array<float, 3> position = {0, 0, 0};
  std::array<float, 3> scale = {1, 1, 1};
  bool flipX = false;
};

/// One placed object of a level.
struct PlacementDef {
  std::string templateName;
  std::string problem;  // why it cannot be built (then the level leaves it out); empty when it can
  // Set only when there is no problem.
  std::array<float, 4> rotation = {0, 0, 0, 1};  // x, y, z, w, not normalised
  std::array<float, 3> position = {0, 0, 0};
  std::array<float, 3> scale = {1, 1, 1};
  int32_t ordenInLayer = 0;
  bool flipX = false;
  bool flipY = false;
};

struct LevelDef {
  std::string file;  // the path it was read from
  std::string id;
  std::string levelName;
  std::string bgSprite, levelThumbnail;  // paths relative to the content folder
  std::array<float, 2> bgPosition = {0, 0};
  std::array<float, 2> bgScale = {1, 1};
  std::array<float, 2> bgSize = {0, 0};  // pixels; 0 when the content gives none
  /// Each entry of the objectives list: a template's name, or nothing for an entry that is no text.
  std::vector<std::optional<std::string>> objectives;
  std::vector<PlacementDef> placements;
  /// In drawing order, the farthest first.
  std::vector<SceneryDef> scenery;
  /// In drawing order, the farthest first.
  std::vector<ForegroundDef> foreground;
};

struct CharacterDef {
  CharacterName name = CharacterName::None;
  std::string image, carImage;  // paths relative to the content folder
  std::array<float, 4> color = {1, 1, 1, 1};
  /// Each stage's level ids in their order, only those whose file was read (an id may repeat).
  std::vector<std::vector<std::string>> stages;
};

struct ContentDefs {
  std::string folder;
  std::map<std::string, ItemTemplateDef> templates;  // by name
  std::vector<std::string> templateOrder;            // the names in the order the files give them
  std::map<std::string, LevelDef> levels;            // by id
  std::vector<std::string> levelOrder;               // the ids in the order they were first read
  std::vector<CharacterDef> characters;
  std::string tutorialLevel;  // empty when there is none or its file could not be read
  std::string mainTheme, fallbackLanguage = "English", brand, icon;
  std::vector<std::string> gameplayMusic;
  std::vector<std::string> webHosts;

  const LevelDef* Level(const std::string& id) const;
  const ItemTemplateDef* Template(const std::string& name) const;
};

/// How the reader reaches the files.
struct ContentFiles {
  /// The whole text of a file, or nothing with a message that names the file.
  std::function<std::optional<std::string>(const std::string& path, std::string* error)> readText;
  std::function<bool(const std::string& path)> exists;
  /// The paths of the .json files in a folder, sorted; none when it is no folder.
  std::function<std::vector<std::string>(const std::string& folder)> jsonFiles;
};

/// Reads the content folder `dir`. Each problem (appended to `problems`) names the file and the
/// field; what could be read is kept.
ContentDefs ReadContentDefs(const std::string& dir, const ContentFiles& files, std::vector<std::string>& problems);
