/*
 * Makes up characters, stages and one level for each game mode, gives the shared localization
 * table matching stage names, and puts the managers on one "Game" object. The constructor does all
 * this before Build creates the menu scene, so a test can still change progress or preferences in
 * between. The menu accessors search the active scene anew on each call and return null while
 * their object is not there. Taps go through real screen points, so they exercise the interface's
 * own input handling.
 */
#include "tests/menus/MenuFixture.h"

#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LanguageManager.h"
#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Menues/AgePanel.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Menues/GameModeSelector.h"
#include "Scripts/Menues/MainScreen.h"
#include "Scripts/Menues/SettingsMenu.h"
#include "Scripts/Scenes/Menus/MainScreenScene.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/localization/Language.h"
#include "engine/localization/Localization.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace menus_test {

namespace {
const char* const kStageNames[] = {"Park", "Beach", "Farm", "Moon", "Cave", "Lake"};

// A plain 4 x 4 picture: 16 pixels of 4 bytes make the 64 bytes, all set to 200.
SpritePtr Picture(const std::string& name) {
  Bitmap b;
  b.width = b.height = 4;
  b.rgba.assign(64, 200);
  return Sprites::FromBitmap(std::move(b), name);
}
}  // namespace

MenuScene::MenuScene(std::vector<int> stages) {
  const CharacterName names[] = {CharacterName::Torvex, CharacterName::Kindral, CharacterName::Pellam,
                                 CharacterName::Grumbek, CharacterName::Whirlo};
  std::string header = "Key";
  for (std::string_view name : kLanguageNames) header += "," + std::string(name);
  std::string csv = header + "\n";
  // Entries after the fifth are ignored, and a 0 gives a character without stages. A count may be
  // at most 6, the number of names in kStageNames.
  for (size_t c = 0; c < stages.size() && c < 5; ++c) {
    auto info = std::make_unique<CharacterInfo>();
    info->CharacterName = names[c];
    info->image = Picture("face" + std::to_string(c));
    info->carImage = Picture("car" + std::to_string(c));
    for (int s = 0; s < stages[c]; ++s) {
      // Stage segments carry the character, so no stage's segment occurs in another's ids.
      std::string stage = std::string(kStageNames[s]) + ToString(names[c]);
      CharacterInfo::SceneLevel group;
      for (const GameModeRow& mode : kGameModes) {
        auto l = std::make_unique<SceneLevelInfo>();
        l->id = ToString(names[c]) + "_" + stage + "_" + std::string(mode.name);
        l->levelName = "Stage_" + stage;
        l->levelThumbnail = Picture("thumb_" + stage);
        // The group holds a plain pointer while `levels` owns the object. Moving the unique_ptr
        // does not move the level, so the pointer stays good as the vector grows.
        group.AddLevel(l.get());
        levels.push_back(std::move(l));
      }
      // The group is copied here, so it must already hold its levels, which stand in kGameModes
      // order; level() relies on that for its mode index.
      info->levelGroup.push_back(group);
      // The text goes in the first language column and the others stay empty: key, text and
      // kLanguageCount - 1 commas give kLanguageCount + 1 cells, as the header has.
      csv += "Stage_" + stage + "," + kStageNames[s] + " of " + ToString(names[c]) +
             std::string(kLanguageCount - 1, ',') + "\n";
    }
    characters.push_back(std::move(info));
  }
  // The menu tutorial has its own tests; here it stays out of the way.
  PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, 1);
  Localization::Reset();
  Localization::Instance().LoadText(csv, "menu test texts");

  GameObject* g = GameObject::Create("Game");
  // The manager gets plain pointers; `characters` keeps ownership and has to outlast their use.
  game = g->AddComponent<GameManager>([&](GameManager& m) {
    for (auto& c : characters) m.CharacterLevels.push_back(c.get());
  });
  save = g->AddComponent<SaveManager>([](SaveManager& s) { s.fileName = "progress"; });
  g->AddComponent<LanguageManager>();
  save->LoadData();
}

// The shared table outlives a single test, so it is reset here to keep these texts and
// subscriptions out of the next one.
MenuScene::~MenuScene() { Localization::Reset(); }

void MenuScene::Build() {
  MainScreenScene::Build();
  world.Steps(2);
}

// Indexes are not checked: they must lie within the counts given to the constructor.
SceneLevelInfo* MenuScene::level(int c, int stage, int mode) const {
  return character(c)->levelGroup[static_cast<size_t>(stage)].levels[static_cast<size_t>(mode)];
}

GameData& MenuScene::progress() { return *save->gameData(); }

MenuManager* MenuScene::menus() const { return GameObject::FindObjectOfType<MenuManager>(); }
MainScreen* MenuScene::mainScreen() const {
  GameObject* o = Find("MainScreen");
  return o ? o->GetComponent<MainScreen>() : nullptr;
}
CharacterSelector* MenuScene::roulette() const {
  GameObject* o = Find("CharacterSelector");
  return o ? o->GetComponent<CharacterSelector>() : nullptr;
}
GameModeSelector* MenuScene::modes() const {
  GameObject* o = Find("GameModeSelector");
  return o ? o->GetComponent<GameModeSelector>() : nullptr;
}
SettingsMenu* MenuScene::settings() const {
  GameObject* o = Find("SettingsMenu");
  return o ? o->GetComponent<SettingsMenu>() : nullptr;
}
AgePanel* MenuScene::agePanel() const {
  GameObject* o = Find("AgePanel");
  return o ? o->GetComponent<AgePanel>() : nullptr;
}
std::string MenuScene::current() const {
  MenuManager* m = menus();
  GameObject* top = m ? m->CurrentMenu() : nullptr;
  return top ? top->name : "";
}

// Takes the middle of the rectangle in the element's own space, then goes through world space to
// the root canvas's screen. With no element, RectTransform or canvas it returns a default point,
// so Tap on a missing element still taps there instead of failing.
Vector2 MenuScene::Centre(GameObject* element) {
  auto* rt = element ? dynamic_cast<RectTransform*>(element->transform()) : nullptr;
  Canvas* canvas = element ? element->GetComponentInParent<Canvas>(true) : nullptr;
  if (!rt || !canvas) return {};
  Vector2 c = rt->rect().center();
  return canvas->rootCanvas()->WorldToScreenPoint(rt->TransformPoint({c.x, c.y, 0}));
}

void MenuScene::Tap(GameObject* element) { world.Tap(Centre(element)); }

// Looks at an object before its children and finishes one child's whole subtree before the next,
// so with duplicate names the first in that order is found.
GameObject* MenuScene::Find(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name == name) return root;
  Transform* t = root->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (GameObject* g = Find(t->GetChild(i)->gameObject(), name)) return g;
  return nullptr;
}

GameObject* MenuScene::Find(const std::string& name) const {
  Scene* scene = SceneManager::GetActiveScene();
  if (!scene) return nullptr;
  for (GameObject* root : scene->GetRootGameObjects())
    if (GameObject* g = Find(root, name)) return g;
  return nullptr;
}

}  // namespace menus_test
