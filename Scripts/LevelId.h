#pragma once
// Reading and forming level ids: character, stage and mode joined by "_". The one place that
// knows the grammar; the menus, the level builder and the dialogues all go through it.
#include <optional>
#include <string>
#include <vector>

#include "Scripts/GameEnums.h"

struct LevelIdParts {
  CharacterName character = CharacterName::None;
  std::string stage;
  GameModeName mode = GameModeName::None;
};

namespace LevelId {
/// Splits at every "_" (empty segments kept).
std::vector<std::string> Split(const std::string& id);
/// Reads segments 0 to 2; logs an error and returns empty for a malformed id.
std::optional<LevelIdParts> Read(const std::string& id);
/// The stage segment (segment 1), or empty.
std::string Stage(const std::string& id);
/// The id of another mode of the same stage: the id up to and including its last "_", then the mode.
std::string WithMode(const std::string& id, GameModeName mode);
}  // namespace LevelId
