/*
 * Registers the scene "Startup", whose single object chooses where the game begins. The choice
 * falls through in order: the requested level, the main menu if that scene is registered, the
 * tutorial level, the first listed level. If none is left, it logs an error and stays where it is.
 */
#include "Scripts/Scenes/StartupScene.h"

#include "Scripts/Content/GameContent.h"
#include "Scripts/Managers/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace StartupScene {

namespace {
std::string gLevel;

/// Hands over to the next scene at the first frame.
class Handover : public Behaviour {
  ENGINE_COMPONENT(Handover)
 protected:
  void Start() override {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    GameContent& content = GameContent::Instance();
    // An id that matches no level is treated like no id at all.
    SceneLevelInfo* level = gLevel.empty() ? nullptr : content.FindLevel(gLevel);
    if (!level && SceneManager::IsRegistered("MainScreen")) {
      gm->GoToMainMenu();
      return;
    }
    if (!level) level = content.tutorialLevel();
    if (!level && !content.LevelIds().empty()) level = content.FindLevel(content.LevelIds().front());
    if (!level) {
      Log::Error("There is no level to play: the content is empty");
      return;
    }
    gm->PlayLevel(level);
  }
};
}  // namespace

void Register(const std::string& level) {
  // Kept in a file variable because the scene's builder takes no arguments and Start reads it
  // later.
  gLevel = level;
  SceneManager::Register("Startup", {{}, [] { GameObject::Create("Startup")->AddComponent<Handover>(); }});
}

}  // namespace StartupScene
