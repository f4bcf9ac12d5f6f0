#pragma once
// The pictures of the content in memory: a level's background, thumbnail, scenery and object
// pictures are loaded as a scene that shows the level loads, and let go once another level is
// played, so memory stays that of one level however many are played. The menus' vehicles and
// stage thumbnails are let go while a level is played and loaded again for the menus.
#include <set>
#include <string>

#include "engine/render/Sprite.h"

class GameContent;
class SceneLevelInfo;
struct LevelDef;

class ContentPictures {
 public:
  /// Loads what `level` shows that is not loaded yet. A background that cannot be shown gets a
  /// plain stand-in of the level's size, so the level stays playable.
  void LoadLevel(const GameContent& content, SceneLevelInfo* level);
  /// Starts decoding what `level` shows on a worker thread (Sprites::DecodeAhead), for a LoadLevel
  /// of it once Sprites::DecodedAhead; what was decoded ahead for another level is dropped.
  void DecodeAhead(const GameContent& content, SceneLevelInfo* level);
  /// Makes textures of what was decoded ahead (Sprites::LoadDecodedAhead, for up to
  /// `budgetSeconds`), and gives `level`'s objects those of theirs that exist, their outlines
  /// traced, so that each object's decoded picture goes soon after its texture exists; the objects
  /// left once the budget is spent are given theirs at the next call. Returns whether everything
  /// decoded ahead is loaded and every object given its picture.
  bool LoadDecoded(const GameContent& content, SceneLevelInfo* level, double budgetSeconds);
  /// Lets go of the backgrounds and object pictures of every level but `keep` (null: of all), and
  /// frees those no running scene shows.
  void ReleaseExcept(const GameContent& content, const SceneLevelInfo* keep);
  /// Loads the portraits, vehicles and stage thumbnails the menus show.
  void LoadMenus(const GameContent& content);
  /// Lets go of the vehicles and of the thumbnails of every level but `shown`; the portraits stay.
  void ReleaseMenus(const GameContent& content, const SceneLevelInfo* shown);
  /// Loads one object template's picture, if it has none yet.
  void LoadTemplate(const GameContent& content, const std::string& name);
  /// Starts decoding those on a worker thread, for a LoadMenus once Sprites::DecodedAhead.
  void DecodeMenusAhead(const GameContent& content);
  /// Gives `level`'s scenery its pictures (decoded ahead) from piece `next` on and traces their
  /// outlines, letting go of their pixels, for up to `budgetSeconds` (at least one piece),
  /// advancing `next`; true once every piece is done. The traces are shared with the colliders
  /// the level builder gives the pieces.
  static bool TraceScenery(const GameContent& content, SceneLevelInfo& level, size_t& next, double budgetSeconds);

 private:
  /// A background of one colour and the level's authored size, for a picture that cannot be shown.
  engine::SpritePtr PlainBackground(const SceneLevelInfo& level, const LevelDef& def);

  std::set<std::string> plainNoted_;          // the levels whose stand-in has been reported
  const SceneLevelInfo* aheadFor_ = nullptr;  // the level whose pictures are being decoded ahead
};
