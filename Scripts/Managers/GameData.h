#pragma once
// The player's level progress: the record the progress file holds (see Nrbf.h for the file form).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameData {
 public:
  struct LevelProgress {
    std::optional<std::string> id;  // null only in files not written by the game
    bool wasCompleted = false;
    int32_t objectivesCount = 0;
    /// Sibling indices of the objects found in the latest play, in the order found.
    std::optional<std::vector<int32_t>> itemObjective;

    bool operator==(const LevelProgress&) const = default;
  };

  /// One entry per level with at least one find. Null only when a file carried no list.
  std::optional<std::vector<LevelProgress>> allLevelData = std::vector<LevelProgress>{};

  /// Records one found object; a new play of a finished level starts its list again.
  void AddItemCollected(std::string_view levelId, int32_t objectivesCount, int32_t itemIndex);
  /// The live list of finds of the first entry with this id, or null.
  std::vector<int32_t>* GetLevelItems(std::string_view id);
  /// The first entry with this id, or null. Valid until the next entry is appended.
  LevelProgress* GetLevelInfo(std::string_view id);
  const LevelProgress* GetLevelInfo(std::string_view id) const;

  /// The record's text form in log lines: its class name.
  std::string ToString() const { return "GameData"; }

  bool operator==(const GameData&) const = default;
};
