#pragma once
// Reading and forming level ids: character, stage and mode joined by "_".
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
/// The id of another mode of the same stage: segment 2 replaced (for showing progress).
std::string WithModeReplaced(const std::string& id, GameModeName mode);
/// The id to play a mode: the main id up to and including its last "_", then the mode.
std::string WithModeAppended(const std::string& mainId, GameModeName mode);
}  // namespace LevelId
