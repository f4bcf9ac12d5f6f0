// Registers the game's scenes with the engine; the app shell calls RegisterGame at start.
#include "app/GameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

app::GameHooks RegisterGame(const app::Options&) {
  engine::SceneManager::Register("Startup", {{}, [] { engine::GameObject::Create("Startup"); }});
  app::GameHooks hooks;
  hooks.firstScene = "Startup";
  return hooks;
}
