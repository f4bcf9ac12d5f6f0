#pragma once
// One mode of the mode selector: locked or open, completed border, found/total progress or a tick.
#include <string>

#include "Scripts/GameEnums.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class GameModeSelector;

class GameModeSlot_UI : public engine::Behaviour {
  ENGINE_COMPONENT(GameModeSlot_UI)
 public:
  engine::Ref<GameModeSelector> gameModeSelector;
  /// The slot whose completion opens this one; this slot itself for a mode open from the start.
  engine::Ref<GameModeSlot_UI> mainMode;
  GameModeName gameMode = GameModeName::Classic;
  engine::Ref<engine::Button> blockButton;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Image> completeBorder;
  engine::Ref<engine::Text> progressText;
  engine::Ref<engine::Image> tickImage;
  engine::Ref<engine::Image> gameModeImage;

  bool wasCompleted() const { return wasCompleted_; }
  /// The level id of this slot's mode in the stage of `mainId`.
  const std::string& levelId() const { return levelId_; }
  bool available() const { return available_; }

  void Initialize(const std::string& mainId);
  void Play();
  void SetAbailable(bool value);

 private:
  bool wasCompleted_ = false;
  bool available_ = false;
  std::string levelId_;
};
