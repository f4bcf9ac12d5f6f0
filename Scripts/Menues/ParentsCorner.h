#pragma once
// The grown-ups' page behind the age gate: one row per choice (less motion, left hand, the hint's
// delay, voices, how many objects a level asks for). A tap on a row's value steps to the next one
// and stores it at once.
#include <array>
#include <string>

#include "Scripts/Managers/ParentSettings.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class ParentsCorner : public engine::Behaviour {
  ENGINE_COMPONENT(ParentsCorner)
 public:
  enum class Row { Motion, LeftHanded, HintDelay, Voices, Objects };
  static constexpr int kRows = 5;

  engine::Ref<engine::GameObject> container;
  /// Each row's value, in Row order.
  std::array<engine::Ref<engine::Text>, kRows> values;

  /// Shows the page with the stored choices.
  void Open();
  void Close();
  /// The row's next value, stored and applied.
  void Step(Row row);
  const ParentSettings& settings() const { return settings_; }
  /// A row's value as the page shows it, in the current language.
  static std::string ValueText(Row row, const ParentSettings& settings);

 private:
  void Refresh();
  ParentSettings settings_;
};
