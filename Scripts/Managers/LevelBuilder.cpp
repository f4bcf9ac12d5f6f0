#include "Scripts/Managers/LevelBuilder.h"

#include <filesystem>

#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/LevelId.h"
#include "Scripts/Managers/GameData.h"
#include "Scripts/Managers/SaveManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

void LevelBuilder::Clear() {
  Transform* c = itemsContainer.get();
  if (!c) return;
  for (int i = c->childCount() - 1; i >= 0; --i) DestroyImmediate(c->GetChild(i)->gameObject());
}

bool LevelBuilder::LoadLevel(SceneLevelInfo* level, DialogueController* dialogueController, GameObject* flashlightMode,
                             SpriteRenderer* background, ObjectiveBar* objectives, const ItemClickCallback& callback) {
  auto parts = LevelId::Read(level->id);
  if (!parts) return false;
  const bool playing = Application::isPlaying();
  if (playing) {
    if (dialogueController) dialogueController->SetDialogue(parts->character, parts->stage, parts->mode);
    if (parts->mode == GameModeName::Flashlight && flashlightMode) flashlightMode->SetActive(true);
  }
  Clear();
  if (background) {
    background->sprite = level->bgSprite;
    Vector3 p = background->transform()->position();
    background->transform()->SetPosition({level->bgPosition.x, level->bgPosition.y, p.z});
    background->transform()->SetLocalScale({level->bgScale.x, level->bgScale.y, 0});
  }
  if (objectives) objectives->SetObjectives(level->objectives, parts->mode, level->id);

  Transform* container = itemsContainer.get();
  for (const auto& placement : level->levels) {
    GameObject* tpl = placement.objectTemplate.get();
    if (!tpl) {
      Log::Error("Level " + level->id + ": a placement names no object template");
      return false;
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
    if (!item) {
      Log::Error("Level " + level->id + ": template " + tpl->name + " carries no Item");
      return false;
    }
    if (callback.fn) item->OnClickItem.AddListener(callback.fn, callback.owner);
  }
  levelInfo = level;
  std::vector<Item*> components = container ? container->gameObject()->GetComponentsInChildren<Item>() : std::vector<Item*>{};
  if (playing) {
    SaveManager* save = SaveManager::Instance.get();
    GameData* data = save ? save->gameData() : nullptr;
    const std::vector<int32_t>* saved = data ? data->GetLevelItems(level->id) : nullptr;
    if (!saved || saved->empty() || saved->size() == level->objectives.size()) return true;
    Log::Info(Format("416463 -> Saved Items Count: {0}", saved->size()));
    for (int32_t value : *saved) {
      // The content may have changed since the progress was saved.
      if (value < 0 || static_cast<size_t>(value) >= components.size()) {
        Log::Warning(Format("416463 -> saved item {0} names no placed object of {1}; skipped", value, level->id));
        continue;
      }
      if (objectives) objectives->InstantCollect(components[static_cast<size_t>(value)]);
    }
  } else {
    for (Item* item : components)
      for (const auto& o : level->objectives)
        if (o && o->name == item->gameObject()->name)
          if (auto* sr = item->GetComponent<SpriteRenderer>()) sr->color = Color(1, 0, 0, 1);
  }
  return true;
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
