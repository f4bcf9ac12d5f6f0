#include "Scripts/PlaySession.h"

#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Managers/GameManager.h"
#include "engine/core/Engine.h"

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
    if (ref) S().completed.push_back(ref->levelId);
  });
}

void Summary(nlohmann::json& out) {
  ObjectiveBar* bar = S().bar.get();
  GameManager* gm = GameManager::Instance.get();
  if (bar && !bar->levelId.empty()) out["level"] = bar->levelId;
  else if (gm && gm->currentLevel) out["level"] = gm->currentLevel->id;
  out["found"] = bar ? bar->score : 0;
  out["wanted"] = bar ? static_cast<int>(bar->objectives.size()) : 0;
  out["completed"] = bar ? bar->isComplete : false;
  out["levels_completed"] = S().completed;
}

const std::vector<std::string>& levelsCompleted() { return S().completed; }

}  // namespace PlaySession
