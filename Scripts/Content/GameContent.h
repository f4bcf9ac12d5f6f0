#pragma once
// The game's built content: item templates, levels and characters read from the content folder
// (ContentReader.h describes the folder). The reader gives plain definitions; this builds from them
// the levels and characters the game plays, the templates (ItemTemplates) and holds the pictures
// (ContentPictures), which are loaded when a scene that needs them loads, not when the content is read.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/CharacterInfo.h"
#include "Scripts/Content/ContentPictures.h"
#include "Scripts/Content/ContentReader.h"
#include "Scripts/Content/ItemTemplates.h"
#include "Scripts/SceneLevelInfo.h"
#include "engine/core/Scene.h"

class GameContent {
 public:
  /// The content of the running game (empty until Load).
  static GameContent& Instance();

  /// Reads every asset of `dir`. Problems name the file and the field; the content keeps what
  /// could be read. Returns false when anything was wrong.
  bool Load(const std::string& dir, std::vector<std::string>* problems = nullptr);
  /// Adds to a scene load the work of loading every picture `level` shows; `letGo` first lets
  /// the scene on screen drop what it shows of the level before.
  void Preload(SceneLevelInfo* level, engine::SceneLoadContext& ctx, std::function<void()> letGo = {});
  /// Loads the pictures of a level now. A background that cannot be shown gets a plain stand-in
  /// of the level's size, so the level stays playable.
  void LoadPictures(SceneLevelInfo* level) { pictures_.LoadLevel(*this, level); }
  /// Lets go of the backgrounds and object pictures of every level but `keep` (null: of all
  /// levels), and frees those no running scene shows, so memory stays that of one level however
  /// many are played.
  void ReleasePicturesExcept(const SceneLevelInfo* keep) { pictures_.ReleaseExcept(*this, keep); }
  /// Loads the portraits, vehicles and stage thumbnails the menus show.
  void LoadMenuPictures() { pictures_.LoadMenus(*this); }
  /// Adds to a scene load the work of loading them, decoded on a worker while the loading screen plays.
  void PreloadMenus(engine::SceneLoadContext& ctx);
  /// Lets go of the vehicles and stage thumbnails while a level is played (`shown` keeps its own
  /// thumbnail; the dialogues show the portraits, which stay); freed by the next
  /// ReleasePicturesExcept.
  void ReleaseMenuPictures(const SceneLevelInfo* shown) { pictures_.ReleaseMenus(*this, shown); }
  /// Loads one object template's picture now (the sticker album shows objects outside their levels).
  void LoadTemplatePicture(const std::string& name) { pictures_.LoadTemplate(*this, name); }
  /// Starts decoding them away from the frame, for a LoadMenuPictures that then only makes textures.
  void DecodeMenuPicturesAhead() { pictures_.DecodeMenusAhead(*this); }

  /// What the files say, as read.
  const ContentDefs& defs() const { return defs_; }
  const std::string& folder() const { return defs_.folder; }
  const std::vector<CharacterInfo*>& characters() const { return characterPtrs_; }
  SceneLevelInfo* tutorialLevel() const { return tutorial_; }
  SceneLevelInfo* FindLevel(const std::string& id) const;
  /// Every level id, in the order of the characters, stages and modes (the tutorial level last).
  std::vector<std::string> LevelIds() const;
  engine::GameObject* Template(const std::string& name) const { return templates_.Find(name); }
  const ItemTemplates& templates() const { return templates_; }
  const std::string& mainTheme() const { return defs_.mainTheme; }
  const std::vector<std::string>& gameplayMusic() const { return defs_.gameplayMusic; }
  const std::string& fallbackLanguage() const { return defs_.fallbackLanguage; }
  const std::string& brandPicture() const { return defs_.brand; }
  /// The publisher's web hosts (https) the main screen's pages may come from, the first by default.
  const std::vector<std::string>& webHosts() const { return defs_.webHosts; }
  /// Drops everything (templates are destroyed with the engine that holds them).
  void Clear();

 private:
  void BuildLevel(const std::string& id, const LevelDef& def);

  ContentDefs defs_;
  ItemTemplates templates_;
  ContentPictures pictures_;
  std::map<std::string, std::unique_ptr<SceneLevelInfo>> levels_;
  std::vector<std::unique_ptr<CharacterInfo>> characters_;
  std::vector<CharacterInfo*> characterPtrs_;
  SceneLevelInfo* tutorial_ = nullptr;
};
