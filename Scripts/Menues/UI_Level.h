#pragma once
// One stage card of the stage list: thumbnail, name, completion bar and border. A card without a
// stage is a placeholder that does nothing when chosen.
#include <functional>
#include <vector>

#include "Scripts/Gameplay/ITouckeable.h"
#include "Scripts/SceneLevelInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class FillBar;
class TextSinMovement;

class UI_Level : public engine::Behaviour, public ITouckeable {
  ENGINE_COMPONENT(UI_Level)
 public:
  std::function<void(SceneLevelInfo*)> OnClickStage = [](SceneLevelInfo*) {};
  engine::Action OnClick;
  engine::Ref<engine::Text> levelNameText;
  engine::Ref<engine::Image> completeBorder;
  engine::Ref<engine::Image> thumbnail;
  engine::Ref<FillBar> fillBar;
  engine::Ref<TextSinMovement> textSinMovement;
  SceneLevelInfo* levelTarget = nullptr;

  UI_Level() {
    OnClick.AddListener([] {});
  }
  UI_Level(const UI_Level& other) = default;

  /// Fills the card with a stage (its levels, main level first); null makes it a placeholder.
  void SetLevel(const std::vector<SceneLevelInfo*>* levels);
  void GoToGameMode();

  /// The name a card shows for a table text: what follows the first hyphen, when there is one.
  static std::string ShownName(const std::string& text);
  /// How many of a stage's records are completed: records whose id contains `stageKey`.
  static int CompletedCount(const std::string& stageKey);

  // ITouckeable
  engine::Subscription SubscribeOnClick(std::function<void()> fn) override { return OnClick.Subscribe(std::move(fn)); }
  void Invoke() override { GoToGameMode(); }
};
