// A window resized while the menus show: every element ends where the same menus, played the same
// way on a window of the new size from the start, put it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "Scripts/Managers/MenuManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Menues/CharacterSelector.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/menus/MenuFixture.h"

using namespace engine;
using menus_test::MenuScene;

namespace {

struct Size {
  int w, h;
};

// Where every shown element of the menu canvas stands, in canvas units, by its path.
std::map<std::string, Vector2> Places(MenuScene& scene) {
  std::map<std::string, Vector2> out;
  GameObject* canvasGo = scene.Find("MenuCanvas");
  Transform* canvas = canvasGo->transform();
  std::function<void(Transform*, const std::string&)> walk = [&](Transform* t, const std::string& path) {
    for (int i = 0; i < t->childCount(); ++i) {
      Transform* c = t->GetChild(i);
      if (!c->gameObject()->activeInHierarchy()) continue;
      std::string p = path + "/" + c->gameObject()->name + "#" + std::to_string(i);
      Vector3 at = canvas->InverseTransformPoint(c->position());
      out[p] = {at.x, at.y};
      walk(c, p);
    }
  };
  walk(canvas, "");
  return out;
}

// Plays `steps` on menus built at `start`; `resizeTo` (when set) is applied where a step asks.
std::map<std::string, Vector2> Play(Size start, std::optional<Size> resizeTo, bool tutorial,
                                    const std::function<void(MenuScene&, const std::function<void()>&)>& steps) {
  MenuScene scene;
  scene.world.null.renderer.Resize(start.w, start.h);
  PlayerPrefs::SetInt(SaveKey::GAMEPLAY_TUTORIAL, 1);
  PlayerPrefs::SetInt(SaveKey::MAIN_SCENE_TUTORIAL, tutorial ? 0 : 1);
  scene.Build();
  steps(scene, [&] {
    if (resizeTo) scene.world.null.renderer.Resize(resizeTo->w, resizeTo->h);
  });
  return Places(scene);
}

void ExpectSame(const std::map<std::string, Vector2>& resized, const std::map<std::string, Vector2>& fresh) {
  EXPECT_EQ(resized.size(), fresh.size());
  int off = 0;
  for (const auto& [path, at] : fresh) {
    auto it = resized.find(path);
    if (it == resized.end()) {
      ADD_FAILURE() << path << " is not shown after the resize";
      continue;
    }
    if (Vector2::Distance(it->second, at) > 0.5f && ++off <= 12)
      ADD_FAILURE() << path << " stands at " << it->second << " after the resize, " << at
                    << " on a window of that size";
  }
  EXPECT_EQ(off, 0) << "elements out of place";
}

TEST(MenuResize, TheRouletteTheSkyAndTheTutorialHandLayThemselvesOutAgain) {
  auto steps = [](MenuScene& scene, const std::function<void()>& resize) {
    scene.world.Run(1.5f);  // the tutorial opens the roulette and lays its hand on the friend in front
    ASSERT_NE(GameObject::FindObjectOfType<TutorialHand>(), nullptr);
    scene.roulette()->Next();
    scene.world.Run(0.5f);
    resize();
    scene.world.Step();
    scene.roulette()->Next();
    scene.world.Steps(6);  // turning
    scene.roulette()->Previous();
    scene.world.Run(0.6f);
  };
  for (Size to : {Size{1280, 720}, Size{1024, 768}}) {
    SCOPED_TRACE(std::to_string(to.w) + "x" + std::to_string(to.h));
    ExpectSame(Play({1920, 1080}, to, true, steps), Play(to, std::nullopt, true, steps));
  }
}

}  // namespace
