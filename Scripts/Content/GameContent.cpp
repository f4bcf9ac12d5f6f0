#include "Scripts/Content/GameContent.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/PictureFile.h"
#include "engine/render/Sprites.h"

using namespace engine;
namespace fs = std::filesystem;

static_assert(kMaxBackgroundSide == pictures::kMaxSide, "the content may declare what the picture loader takes");

namespace {

/// The time a loading frame spends making textures of pictures decoded ahead: about half a frame,
/// beside the loading screen's own drawing.
constexpr double kTextureBudget = 0.008;

/// The files of the content on disk, read as every file of the game is read.
ContentFiles DiskFiles() {
  ContentFiles files;
  files.readText = [](const std::string& path, std::string* error) { return files::ReadText(path, error); };
  files.exists = [](const std::string& path) { return files::Exists(path); };
  files.jsonFiles = [](const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return paths;
    for (auto& e : fs::directory_iterator(folder, ec))
      if (e.path().extension() == ".json") paths.push_back(e.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
  };
  return files;
}

}  // namespace

GameContent& GameContent::Instance() {
  static GameContent content;
  return content;
}

void GameContent::Clear() {
  templates_.Destroy();
  *this = GameContent();
}

void GameContent::BuildLevel(const std::string& id, const LevelDef& def) {
  auto& slot = levels_[id];
  slot = std::make_unique<SceneLevelInfo>();
  SceneLevelInfo& L = *slot;
  L.id = def.id;
  L.levelName = def.levelName;
  L.bgPosition = {def.bgPosition[0], def.bgPosition[1]};
  L.bgScale = {def.bgScale[0], def.bgScale[1]};
  L.bgSize = {def.bgSize[0], def.bgSize[1]};
  for (const auto& name : def.objectives) {
    L.objectives.push_back(name ? Template(*name) : nullptr);
    if (name) L.objectiveNames.push_back(*name);
  }
  for (const PlacementDef& p : def.placements) {
    SceneLevelInfo::SceneItemInfo info;
    info.templateName = p.templateName;
    info.problem = p.problem;
    if (p.problem.empty()) {
      info.objectTemplate = Template(p.templateName);
      info.rotation = Quaternion(p.rotation[0], p.rotation[1], p.rotation[2], p.rotation[3]).normalized();
      info.position = {p.position[0], p.position[1], p.position[2]};
      info.scale = {p.scale[0], p.scale[1], p.scale[2]};
    }
    info.ordenInLayer = p.ordenInLayer;
    info.flipX = p.flipX;
    info.flipY = p.flipY;
    L.levels.push_back(info);
  }
  for (const SceneryDef& piece : def.scenery) {
    if (!piece.problem.empty()) continue;  // the reader named it
    SceneLevelInfo::SceneryInfo info;
    info.spritePath = piece.sprite;
    info.position = {piece.position[0], piece.position[1], piece.position[2]};
    info.scale = {piece.scale[0], piece.scale[1], piece.scale[2]};
    info.flipX = piece.flipX;
    info.motion = piece.motion;
    info.sound = piece.sound;
    L.scenery.push_back(info);
  }
  for (const ForegroundDef& piece : def.foreground) {
    if (!piece.problem.empty()) continue;  // the reader named it
    SceneLevelInfo::ForegroundInfo info;
    info.spritePath = piece.sprite;
    info.position = {piece.position[0], piece.position[1], piece.position[2]};
    info.scale = {piece.scale[0], piece.scale[1], piece.scale[2]};
    info.flipX = piece.flipX;
    L.foreground.push_back(info);
  }
}

bool GameContent::Load(const std::string& dir, std::vector<std::string>* problemsOut) {
  Clear();
  std::vector<std::string> problems;
  defs_ = ReadContentDefs(dir, DiskFiles(), problems);
  templates_.Make(defs_.templates, defs_.templateOrder);
  for (const std::string& id : defs_.levelOrder) BuildLevel(id, defs_.levels.at(id));
  for (const CharacterDef& c : defs_.characters) {
    auto info = std::make_unique<CharacterInfo>();
    info->CharacterName = c.name;
    info->color = Color(c.color[0], c.color[1], c.color[2], c.color[3]);
    for (const auto& ids : c.stages) {
      CharacterInfo::SceneLevel& stage = info->levelGroup.emplace_back();
      for (const std::string& id : ids) stage.AddLevel(FindLevel(id));
    }
    characterPtrs_.push_back(info.get());
    characters_.push_back(std::move(info));
  }
  if (!defs_.tutorialLevel.empty()) tutorial_ = FindLevel(defs_.tutorialLevel);
  for (const auto& p : problems) Log::Error(p);
  if (problemsOut) problemsOut->insert(problemsOut->end(), problems.begin(), problems.end());
  return problems.empty();
}

SceneLevelInfo* GameContent::FindLevel(const std::string& id) const {
  auto it = levels_.find(id);
  return it == levels_.end() ? nullptr : it->second.get();
}

std::vector<std::string> GameContent::LevelIds() const {
  std::vector<std::string> ids;
  for (const CharacterInfo* c : characterPtrs_)
    for (const auto& stage : c->levelGroup)
      for (const SceneLevelInfo* l : stage.levels) ids.push_back(l->id);
  if (tutorial_) ids.push_back(tutorial_->id);
  return ids;
}

void GameContent::Preload(SceneLevelInfo* level, SceneLoadContext& ctx, std::function<void()> letGo) {
  if (!level) return;
  // The pictures of the level before go first, so that two levels' pictures are never held at
  // once; the decoding runs on a worker while the loading screen plays, and the textures are
  // made on this thread once it is done.
  ctx.Add([this, level, letGo = std::move(letGo)] {
    if (letGo) letGo();
    ReleasePicturesExcept(level);
    pictures_.DecodeAhead(*this, level);
  });
  // Each picture becomes its texture as soon as it is decoded, a few a frame, so a background's
  // decoded pixels are gone before the rest are decoded beside its texture, and an object's once
  // its outline is traced.
  ctx.AddWait([this, level] { return pictures_.LoadDecoded(*this, level, kTextureBudget); });
  // The scenery's outlines, which taps are tested against, are traced a few pieces a frame while
  // the loading screen still plays, not all in one frame.
  ctx.AddWait([this, level, next = size_t{0}]() mutable {
    return level ? ContentPictures::TraceScenery(*this, *level, next, kTextureBudget) : true;
  });
  ctx.Add([this, level] { LoadPictures(level); });
}

void GameContent::PreloadMenus(SceneLoadContext& ctx) {
  ctx.Add([this] { DecodeMenuPicturesAhead(); });
  // Loaded by the wait's last ask, so that no step after it can be put off to another frame.
  ctx.AddWait([this] {
    if (!Sprites::LoadDecodedAhead(kTextureBudget)) return false;
    LoadMenuPictures();
    return true;
  });
}
