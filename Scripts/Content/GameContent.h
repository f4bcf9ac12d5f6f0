#pragma once
// The game's built content: item templates, levels and characters read from the content folder.
//
// Layout of the folder (all JSON, UTF-8):
//   content.json        characters in play order (their stages and level ids), the tutorial level,
//                       the main theme and play music, the fallback language
//   items.json          the item templates (or one file per template under items/)
//   levels/<id>.json    one level each
//   sprites/ backgrounds/ thumbnails/ sounds/ voices/ localization.csv sounds.json
// Pictures are loaded when a scene that needs them loads, not when the content is read.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/CharacterInfo.h"
#include "Scripts/SceneLevelInfo.h"
#include "engine/core/Scene.h"

struct ContentDecoders;

struct ItemTemplateDef {
  std::string name;
  std::string id;
  std::string sprite;       // path relative to the content folder
  engine::Vector3 scale = engine::Vector3::one();
  std::string collider = "polygon";  // polygon, box or circle
};

class GameContent {
 public:
  /// The content of the running game (empty until Load).
  static GameContent& Instance();

  /// Reads every asset of `dir`. Problems name the file and the field; the content keeps what
  /// could be read. Returns false when anything was wrong.
  bool Load(const std::string& dir, std::vector<std::string>* problems = nullptr);
  /// Checks the invariants of the level content (ids, stages, modes, objectives) over what was
  /// read; appends each problem found.
  void CheckInvariants(std::vector<std::string>& problems) const;
  /// The file checks of `peekfind --check` (ContentCheck.cpp): every picture the content names
  /// and every file of `soundFiles` decodes, every placement lies inside its background, and no
  /// object drawn above an object to find covers that object's middle.
  void CheckFiles(const ContentDecoders& decoders, const std::vector<std::string>& soundFiles,
                  std::vector<std::string>& problems) const;
  /// Adds to a scene load the work of loading every picture `level` shows.
  void Preload(SceneLevelInfo* level, engine::SceneLoadContext& ctx);
  /// Loads the pictures of a level now. A background that cannot be shown gets a plain stand-in
  /// of the level's size, so the level stays playable.
  void LoadPictures(SceneLevelInfo* level);
  /// Lets go of the backgrounds and object pictures of every level but `keep` (null: of all
  /// levels), and frees those no running scene shows, so memory stays that of one level however
  /// many are played. Menu pictures stay.
  void ReleasePicturesExcept(const SceneLevelInfo* keep);
  /// Loads the portraits, vehicles and stage thumbnails the menus show.
  void LoadMenuPictures();

  const std::string& folder() const { return folder_; }
  const std::vector<CharacterInfo*>& characters() const { return characterPtrs_; }
  SceneLevelInfo* tutorialLevel() const { return tutorial_; }
  SceneLevelInfo* FindLevel(const std::string& id) const;
  /// Every level id, in the order of the characters, stages and modes (the tutorial level last).
  std::vector<std::string> LevelIds() const;
  engine::GameObject* Template(const std::string& name) const;
  const std::string& mainTheme() const { return mainTheme_; }
  const std::vector<std::string>& gameplayMusic() const { return gameplayMusic_; }
  const std::string& fallbackLanguage() const { return fallbackLanguage_; }
  const std::string& brandPicture() const { return brand_; }
  /// The publisher's web hosts (https) the main screen's pages may come from, the first by default.
  const std::vector<std::string>& webHosts() const { return webHosts_; }
  /// Drops everything (templates are destroyed with the engine that holds them).
  void Clear();

 private:
  struct LevelRecord {
    std::unique_ptr<SceneLevelInfo> level;
    std::string bgPath, thumbPath, file;
    bool plainBackgroundNoted = false;
  };
  /// A background of one colour and the level's authored size, for a picture that cannot be shown.
  engine::SpritePtr PlainBackground(LevelRecord& record) const;
  bool ReadItems(std::vector<std::string>& problems);
  void MakeTemplate(const ItemTemplateDef& def);
  SceneLevelInfo* ReadLevel(const std::string& id, std::vector<std::string>& problems);
  engine::SpritePtr LoadSprite(const std::string& rel) const;

  std::string folder_;
  std::map<std::string, ItemTemplateDef> templateDefs_;
  std::map<std::string, engine::Ref<engine::GameObject>> templates_;
  std::map<std::string, LevelRecord> levels_;
  std::vector<std::string> levelOrder_;
  std::vector<std::unique_ptr<CharacterInfo>> characters_;
  std::vector<CharacterInfo*> characterPtrs_;
  std::map<const CharacterInfo*, std::pair<std::string, std::string>> characterPictures_;
  SceneLevelInfo* tutorial_ = nullptr;
  std::string mainTheme_, fallbackLanguage_ = "English", brand_, icon_;
  std::vector<std::string> gameplayMusic_;
  std::vector<std::string> webHosts_;
};
