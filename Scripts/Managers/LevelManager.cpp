/*
 * Prepares the play scene in one pass at Start: saved data, level, colliders, canvas, music.
 * LoadConfig hands the building to LevelBuilder and connects item clicks to the objective bar.
 * Start then walks the built items and gives those matching an objective a deeper position and a
 * wider touch area. The order matters, since the items and the bar's objectives exist only once
 * LoadConfig has run.
 */
#include "Scripts/Managers/LevelManager.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Gameplay/ColliderBoundsExtruder.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/LevelId.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

// The builder is created once, but its scenery container is set again on each call because the
// constructor takes only the items container.
void LevelManager::EnsureBuilder() {
  if (!levelBuilder) levelBuilder = std::make_shared<LevelBuilder>(itemsContainer());
  levelBuilder->sceneryContainer = sceneryContainer;
}

void LevelManager::Start() {
  // Loaded before the level is built, because LevelBuilder reads the saved finds while building.
  if (SaveManager* save = SaveManager::Instance.get()) save->LoadData();
  GameManager* gm = GameManager::Instance.get();
  LoadConfig(gm ? gm->currentLevel : nullptr);

  sceneItems.clear();
  if (Transform* c = itemsContainer())
    for (Item* item : c->gameObject()->GetComponentsInChildren<Item>()) sceneItems.emplace_back(item);
  std::vector<Ref<GameObject>> wanted = objectives ? objectives->GetObjectives() : std::vector<Ref<GameObject>>{};
  for (auto& ref : sceneItems) {
    Item* item = ref.get();
    if (!item) continue;
    GameObject* go = item->gameObject();
    Collider2D* col = go->GetComponent<Collider2D>();
    if (!dynamic_cast<PolygonCollider2D*>(col)) {
      // Removed at once, so the item doesn't carry its old collider beside the polygon added next.
      if (col) DestroyImmediate(col);
      go->AddComponent<PolygonCollider2D>();  // traces the sprite's outline
    }
    for (auto& tpl : wanted) {
      Item* tplItem = tpl ? tpl->GetComponent<Item>() : nullptr;
      // Several objectives may share an id, as in Counting; the break below stops at the first
      // match, so an item is shifted and widened only once.
      if (!tplItem || tplItem->id != item->id) continue;
      go->transform()->SetPosition(go->transform()->position() + Vector3(0, 0, 1));
      item->SetActive(true);
      go->AddComponent<ColliderBoundsExtruder>()->SetOutsetBound(0.38f, minColliderSize);
      break;
    }
  }
  if (canvas) canvas->SetActive(true);
  if (!gameplmayMusic.empty()) {
    int index = Random::Range(0, static_cast<int>(gameplmayMusic.size()));
    if (auto* audio = Varnock::Skelby::AudioManager::Instance())
      audio->PlayMusic(gameplmayMusic[static_cast<size_t>(index)], true);
  }
}

void LevelManager::LoadConfig(SceneLevelInfo* level) {
  if (level) {
    EnsureBuilder();
    levelInfo = level;
    if (auto parts = LevelId::Read(level->id)) {
      characterNameLevel = parts->character;
      levelName = parts->stage;
      gameModeName = parts->mode;
      Ref<ObjectiveBar> bar = objectives;
      // The listener holds a Ref, not a raw pointer, so a click after the bar is gone does
      // nothing.
      ItemClickCallback callback{[bar](Item* item) {
                                   if (bar) bar->CheckObjective(item);
                                 },
                                 objectives.get()};
      levelBuilder->LoadLevel(level, dialogController.get(), flashlightMode.get(), background.get(), objectives.get(),
                              callback);
    }
  } else if (levelInfo) {
    // Recurses once at most, as levelInfo is not null here. The inner call places the masks, hence
    // the return.
    LoadConfig(levelInfo);
    return;
  }
  PlaceMasks();
}

void LevelManager::PlaceMasks() {
  if (!background) return;
  Bounds b = background->bounds();
  float left = b.center.x - b.extents.x, right = b.center.x + b.extents.x;
  // Puts the mask's inner edge on the background's edge, for a mask one unit wide at scale 1: with
  // left = -8 and scale 4 the centre is -10, covering -12 to -8.
  if (fakeMask[0]) fakeMask[0]->SetPosition({left - 0.5f * fakeMask[0]->localScale().x, 0, 0});
  if (fakeMask[1]) fakeMask[1]->SetPosition({right + 0.5f * fakeMask[1]->localScale().x, 0, 0});
}

void LevelManager::Clear() {
  EnsureBuilder();
  levelBuilder->Clear();
}

void ItemLevelEditor::Start() {
  if (auto* circle = GetComponent<CircleCollider2D>()) DestroyImmediate(circle);
  Scene* scene = gameObject()->scene();
  // An item stays where it is when its scene bears its own name or when it already sits under a
  // LevelManager.
  if (scene && scene->name() == gameObject()->name) return;
  if (GetComponentInParent<LevelManager>(true)) return;
  GameObject* holder = GameObject::Find("LevelManager");
  LevelManager* lm = holder ? holder->GetComponent<LevelManager>() : nullptr;
  if (lm && lm->itemsContainer() && transform()->parent() != lm->itemsContainer())
    transform()->SetParent(lm->itemsContainer(), true);
}
