/*
 * Collects the results of a run in a session held by the engine and writes them out as JSON. Watch
 * sets the bar that Summary reads and adds a listener that records completions, so the list of
 * levels outlasts any single bar.
 */
#include "Scripts/PlaySession.h"

#include "Scripts/CameraDrag.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Managers/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace PlaySession {

namespace {
struct Session {
  engine::Ref<ObjectiveBar> bar;
  std::vector<std::string> completed;
};
Session& S() { return engine::Engine::Get().State<Session>(); }
}  // namespace

void Watch(ObjectiveBar* bar) {
  S().bar = bar;
  if (!bar) return;
  engine::Ref<ObjectiveBar> ref(bar);
  bar->OnComplete.AddListener([ref] {
    // The id is read when the level completes, not when watching starts, and only if the bar still
    // exists.
    if (ref) S().completed.push_back(ref->levelId);
  });
}

void Summary(nlohmann::json& out) {
  ObjectiveBar* bar = S().bar.get();
  GameManager* gm = GameManager::Instance.get();
  // The bar's own id comes first, then the game manager's level; with neither, "level" is left
  // out.
  if (bar && !bar->levelId.empty()) out["level"] = bar->levelId;
  else if (gm && gm->currentLevel) out["level"] = gm->currentLevel->id;
  out["found"] = bar ? bar->score : 0;
  out["wanted"] = bar ? static_cast<int>(bar->objectives.size()) : 0;
  out["completed"] = bar ? bar->isComplete : false;
  out["levels_completed"] = S().completed;
  // Where the view stands (a browser test checks that a pinch zooms and a drag pans).
  if (engine::Camera* cam = engine::Camera::main()) {
    const engine::Vector3 at = cam->transform()->position();
    out["camera"] = {{"size", cam->orthographicSize}, {"x", at.x}, {"y", at.y}};
    // The zoom limits are added only when the camera carries a CameraDrag.
    if (const CameraDrag* drag = cam->gameObject()->GetComponent<CameraDrag>()) {
      out["camera"]["size_min"] = drag->zoomOutMin;
      out["camera"]["size_max"] = drag->zoomOutMax;
    }
  }
}

const std::vector<std::string>& levelsCompleted() { return S().completed; }

}  // namespace PlaySession
