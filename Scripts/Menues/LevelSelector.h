#pragma once
// The scrollable row of stage cards under the roulette.
#include <functional>
#include <vector>

#include "Scripts/CharacterInfo.h"
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class ScrollRect;
class Scrollbar;
}  // namespace engine
class UI_Level;

class LevelSelector : public engine::Behaviour {
  ENGINE_COMPONENT(LevelSelector)
 public:
  /// Given to every filled card; the character selector sets it before it loads the stages.
  std::function<void(SceneLevelInfo*)> OnSelectLevel = [](SceneLevelInfo*) {};
  engine::Ref<engine::RectTransform> levelsContainer;
  engine::Ref<engine::ScrollRect> scroll;
  float scrollTransitionDuration = 0.1f;
  engine::Ref<engine::Scrollbar> horizontal;
  std::vector<engine::Ref<UI_Level>> slotLevel;
  float scrollTarget = 0;
  float scrollInitValue = 0;

  void LoadLevels(const std::vector<CharacterInfo::SceneLevel>& levels);
  void Next() { Scroll(1); }
  void Previous() { Scroll(-1); }

 protected:
  void OnEnable() override;

 private:
  void Scroll(int direction);
};
