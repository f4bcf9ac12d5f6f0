#include "Scripts/Managers/GameManager.h"

#include "Scripts/LoadBar.h"
#include "Scripts/Managers/SaveManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using engine::Format;
using engine::Log;

void GameManager::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Destroy(this);  // only the component: its object stays in its scene
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject()->transform()->root()->gameObject());
}

void GameManager::PlayLevel(SceneLevelInfo* level) {
  currentLevel = level;
  LoadScene("Gameplay");
}

void GameManager::GoToMainMenu() { LoadScene("MainScreen"); }

void GameManager::PlayNextLevel() {
  currentLevel = NextLevel([](const std::string& id) {
    SaveManager* save = SaveManager::Instance.get();
    GameData* data = save ? save->gameData() : nullptr;
    GameData::LevelProgress* info = data ? data->GetLevelInfo(id) : nullptr;
    return info && info->wasCompleted;
  });
  LoadScene("Gameplay");
}

void GameManager::LoadScene(const std::string& name) {
  auto op = engine::SceneManager::LoadSceneAsync(name);
  if (!op) return;
  if (LoadBar* bar = loadBar.get()) bar->Set(op);
}

SceneLevelInfo* GameManager::NextLevel(const std::function<bool(const std::string&)>& isCompleted) const {
  const int characters = static_cast<int>(CharacterLevels.size());
  if (characters == 0) {
    Log::Error("PlayNextLevel: there are no characters");
    return currentLevel;
  }
  auto stagesOf = [&](int c) { return static_cast<int>(CharacterLevels[static_cast<size_t>(c)]->levelGroup.size()); };

  // 1. Where the current level is; a level outside every stage counts as the last stage's.
  int c = characters - 1, s = std::max(0, stagesOf(c) - 1), m = 0;
  bool found = false;
  for (int ci = 0; ci < characters && !found; ++ci) {
    const auto& groups = CharacterLevels[static_cast<size_t>(ci)]->levelGroup;
    for (int si = 0; si < static_cast<int>(groups.size()) && !found; ++si) {
      const auto& levels = groups[static_cast<size_t>(si)].levels;
      for (int mi = 0; mi < static_cast<int>(levels.size()); ++mi)
        if (levels[static_cast<size_t>(mi)] == currentLevel) {
          c = ci, s = si, m = mi;
          found = true;
          break;
        }
    }
  }
  // 2-3. The next stage, wrapping to the next character and then to the first.
  int s2 = s + 1;
  int c2 = s2 >= stagesOf(c) ? c + 1 : c;
  c2 %= characters;
  int stages2 = stagesOf(c2);
  if (stages2 == 0) {
    Log::Error("PlayNextLevel: " + ToString(CharacterLevels[static_cast<size_t>(c2)]->CharacterName) +
               " has no stages");
    return currentLevel;
  }
  s2 %= stages2;
  const auto& stage = CharacterLevels[static_cast<size_t>(c2)]->levelGroup[static_cast<size_t>(s2)];
  // 4. The same mode once the next stage's main level was completed, else its main level.
  int m2 = isCompleted(stage.sceneName()) ? m : 0;
  // A stage with fewer modes than the position falls back to its main level.
  if (m2 >= static_cast<int>(stage.levels.size())) m2 = 0;
  Log::Info(Format("Character: i [{0}] Count [{1}]", c2, characters));
  Log::Info(Format("Stage: (i[{0}] Count[{1}])", s2, stages2));
  Log::Info(Format("gameMode: (i[{0}] Count[{1}]", m2, stage.levels.size()));
  return stage.levels.empty() ? currentLevel : stage.levels[static_cast<size_t>(m2)];
}

void GameManager::AddUsedKey(const std::string& level, const std::string& key) {
  usedDialoguesKeys[level].push_back(key);
}

void GameManager::ResetUsedKey(const std::string& level) {
  auto it = usedDialoguesKeys.find(level);
  if (it != usedDialoguesKeys.end()) it->second = {};
}
