#include "Scripts/Managers/LevelBuilder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "Scripts/Audio/SceneSounds.h"
#include "Scripts/GameModes.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Gameplay/TapReaction.h"
#include "Scripts/LevelId.h"
#include "Scripts/Managers/GameData.h"
#include "Scripts/Managers/ParentSettings.h"
#include "Scripts/Managers/SaveManager.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

void LevelBuilder::Clear() {
  for (Transform* c : {itemsContainer.get(), sceneryContainer.get()})
    if (c)
      for (int i = c->childCount() - 1; i >= 0; --i) DestroyImmediate(c->GetChild(i)->gameObject());
}

namespace {

/// The Item of the container's child `index` while it is still in play, or null.
Item* PlacedAt(Transform* container, int32_t index) {
  if (!container || index < 0 || index >= container->childCount()) return nullptr;
  GameObject* go = container->GetChild(index)->gameObject();
  return go->activeSelf() ? go->GetComponent<Item>() : nullptr;
}

}  // namespace

bool LevelBuilder::LoadLevel(SceneLevelInfo* level, DialogueController* dialogueController, GameObject* flashlightMode,
                             SpriteRenderer* background, ObjectiveBar* objectives, const ItemClickCallback& callback) {
  auto parts = LevelId::Read(level->id);
  if (!parts) return false;
  const bool playing = Application::isPlaying();
  if (playing) {
    if (dialogueController) dialogueController->SetDialogue(parts->character, parts->stage, parts->mode);
    const GameModeRow* row = FindMode(parts->mode);
    if (row && row->lighting == Lighting::Dark && flashlightMode) flashlightMode->SetActive(true);
  }
  Clear();
  if (background) {
    background->sprite = level->bgSprite;
    Vector3 p = background->transform()->position();
    background->transform()->SetPosition({level->bgPosition.x, level->bgPosition.y, p.z});
    background->transform()->SetLocalScale({level->bgScale.x, level->bgScale.y, 0});
  }

  PlaceScenery(*level);
  PlaceForeground(*level);
  // The objects come first, so that the bar is given only objectives that something placed can
  // fulfil: a placement that cannot be built costs its own object, never the whole level.
  Transform* container = itemsContainer.get();
  std::map<std::string, int> placedOfId;
  for (size_t i = 0; i < level->levels.size(); ++i) {
    const auto& placement = level->levels[i];
    GameObject* tpl = placement.objectTemplate.get();
    if (!tpl || !tpl->GetComponent<Item>()) {
      std::string what = !placement.problem.empty() ? placement.problem
                         : tpl                      ? "its template " + tpl->name + " carries no Item"
                                                    : "it names no object template" + (placement.templateName.empty()
                                                                                           ? std::string()
                                                                                           : " ('" + placement.templateName + "')");
      Log::Error(Format("Level {0}: placement {1} is left out: {2}", level->id, i, what));
      // An empty stand-in keeps every later object at its placement's sibling index, the number
      // saved finds are kept under.
      GameObject::Create(Format("Placement {0} (left out)", i), container)->SetActive(false);
      continue;
    }
    GameObject* go = Instantiate(tpl, nullptr, true);
    go->transform()->SetPosition(placement.position);
    go->transform()->SetRotation(placement.rotation);
    go->transform()->SetLocalScale(placement.scale);
    if (auto* sr = go->GetComponent<SpriteRenderer>()) {
      sr->flipX = placement.flipX;
      sr->flipY = placement.flipY;
      sr->sortingOrder = placement.ordenInLayer;
    }
    go->transform()->SetParent(container, true);
    Item* item = go->GetComponent<Item>();
    ++placedOfId[item->id];
    if (callback.fn) item->OnClickItem.AddListener(callback.fn, callback.owner);
  }
  std::vector<Ref<GameObject>> findable;
  for (size_t i = 0; i < level->objectives.size(); ++i) {
    GameObject* o = level->objectives[i].get();
    Item* wanted = o ? o->GetComponent<Item>() : nullptr;
    if (wanted && placedOfId[wanted->id]-- > 0) {
      findable.emplace_back(o);
      continue;
    }
    Log::Error(Format("Level {0}: objective {1} is left out: {2}", level->id, i,
                      !o        ? std::string("it names no object template")
                      : !wanted ? "its template " + o->name + " carries no Item"
                                : "no placed object '" + wanted->id + "' is left to find for it"));
  }
  // A grown-up may ask for fewer objects (for the youngest): the level's first ones. In Counting,
  // whose objectives are all one object, that is how far the child counts.
  if (playing)
    findable.resize(static_cast<size_t>(
        ParentSettings::ObjectivesAsked(static_cast<int>(findable.size()), ParentSettings::Load().objectsPerLevel)));
  if (objectives) objectives->SetObjectives(findable, parts->mode, level->id);
  levelInfo = level;
  if (playing) {
    RestoreFinds(level->id, objectives, container);
  } else {
    std::vector<Item*> components = container ? container->gameObject()->GetComponentsInChildren<Item>()
                                              : std::vector<Item*>{};
    for (Item* item : components)
      for (const auto& o : findable)
        if (o && o->name == item->gameObject()->name)
          if (auto* sr = item->GetComponent<SpriteRenderer>()) sr->color = Color(1, 0, 0, 1);
  }
  return true;
}

void LevelBuilder::PlaceScenery(const SceneLevelInfo& level) {
  Transform* container = sceneryContainer.get();
  if (!container) return;
  // Placed objects are drawn from order 1 up; the scenery stands between them and the background.
  const int count = static_cast<int>(level.scenery.size());
  for (int i = 0; i < count; ++i) {
    const SceneLevelInfo::SceneryInfo& piece = level.scenery[static_cast<size_t>(i)];
    if (!piece.sprite) continue;  // its picture was reported when it could not be loaded
    GameObject* go = GameObject::Create(Format("Scenery {0}", i), container);
    go->transform()->SetPosition(piece.position);
    go->transform()->SetLocalScale(piece.scale);
    go->AddComponent<SpriteRenderer>([&](SpriteRenderer& sr) {
      sr.sprite = piece.sprite;
      sr.flipX = piece.flipX;
      sr.sortingOrder = i - count;
    });
    // Traced now, while the level builds, rather than at the first tap of play.
    go->AddComponent<PolygonCollider2D>()->pathCount();
    go->AddComponent<TapReaction>([&](TapReaction& r) {
      r.motion = piece.motion;
      // Big things move slowly: a tree's sway takes its time, a house's hop is a short jump.
      r.seconds = piece.motion == SceneryMotion::Sway ? 0.9f : piece.motion == SceneryMotion::Hop ? 0.6f : 0.55f;
      r.angle = piece.motion == SceneryMotion::Sway ? 9.0f : 8.0f;
      if (!piece.sound.empty()) r.sfx = Varnock::Skelby::SceneSounds::Sound(piece.sound);
    });
  }
}

void LevelBuilder::PlaceForeground(const SceneLevelInfo& level) {
  Transform* container = sceneryContainer.get();
  if (!container) return;
  for (size_t i = 0; i < level.foreground.size(); ++i) {
    const SceneLevelInfo::ForegroundInfo& piece = level.foreground[i];
    if (!piece.sprite) continue;  // its picture was reported when it could not be loaded
    GameObject* go = GameObject::Create(Format("Foreground {0}", i), container);
    go->transform()->SetPosition(piece.position);
    go->transform()->SetLocalScale(piece.scale);
    // No collider: a tap goes through to the object behind, which the content's check keeps
    // mostly in sight (its middle always), so that a child finds what it sees.
    go->AddComponent<SpriteRenderer>([&](SpriteRenderer& sr) {
      sr.sprite = piece.sprite;
      sr.flipX = piece.flipX;
      sr.sortingOrder = kForegroundOrder + static_cast<int>(i);
    });
  }
}

void LevelBuilder::RestoreFinds(const std::string& levelId, ObjectiveBar* objectives, Transform* container) {
  SaveManager* save = SaveManager::Instance.get();
  if (!objectives) return;
  GameData* data = save ? save->gameData() : nullptr;
  std::vector<int32_t>* saved = data ? data->GetLevelItems(levelId) : nullptr;
  const size_t wanted = objectives->GetObjectives().size();
  if (!saved || saved->empty() || saved->size() == wanted) return;
  // A finished play that asked for another number of objects (a grown-up changed it since): the
  // new play starts from nothing too, as the finished one's completion is kept.
  if (const GameData::LevelProgress* record = data->GetLevelInfo(levelId);
      record && record->wasCompleted && static_cast<int64_t>(saved->size()) == record->objectivesCount) {
    saved->clear();
    return;
  }
  Log::Info(Format("416463 -> Saved Items Count: {0}", saved->size()));
  // One play finds each objective once, so only the first `wanted` values can be finds of the
  // latest play; a longer list (the level lost objectives in a content update, or the file was
  // damaged) is cut there, which also keeps this work to the size of the level.
  std::map<std::string, int> open;
  for (const auto& o : objectives->GetObjectives())
    if (Item* item = o ? o->GetComponent<Item>() : nullptr) ++open[item->id];
  std::vector<int32_t> kept;
  std::set<int32_t> seen;
  for (size_t k = 0; k < std::min(saved->size(), wanted); ++k) {
    int32_t value = (*saved)[k];
    Item* item = PlacedAt(container, value);
    // The content may have changed since the progress was saved.
    if (!item || open[item->id] <= 0 || !seen.insert(value).second) {
      Log::Warning(
          Format("416463 -> saved item {0} names no wanted object of {1} left to restore; skipped", value, levelId));
      continue;
    }
    --open[item->id];
    kept.push_back(value);
  }
  if (saved->size() > wanted)
    Log::Warning(Format("416463 -> {0} holds {1} saved finds for {2} objectives; only the first {2} are read", levelId,
                        saved->size(), wanted));
  // A list that names every objective is a finished play, like one of exactly as many values: the
  // new play starts from nothing. Either way the record is left describing what the bar shows,
  // so the finds of this play add up to a completion.
  if (kept.size() == wanted) kept.clear();
  *saved = kept;
  for (int32_t value : kept) objectives->InstantCollect(PlacedAt(container, value));
}

std::string LevelBuilder::GetSceneLevelInfoPath(const std::string& name, const std::string& savePath) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(savePath, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::string p = it->path().string();
    if (p.find(name + ".json") != std::string::npos) return p;
  }
  return {};
}
