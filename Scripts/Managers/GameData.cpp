/*
 * Finds level entries by a linear search in which the first match wins, and records finds in them.
 * AddItemCollected first creates whatever is missing, the list, the entry or its finds, and then
 * appends.
 */
#include "Scripts/Managers/GameData.h"

const GameData::LevelProgress* GameData::GetLevelInfo(std::string_view id) const {
  if (!allLevelData) return nullptr;
  for (const LevelProgress& entry : *allLevelData)
    if (entry.id && *entry.id == id) return &entry;
  return nullptr;
}

GameData::LevelProgress* GameData::GetLevelInfo(std::string_view id) {
  // The cast is sound because this overload runs on a non-const object.
  return const_cast<LevelProgress*>(static_cast<const GameData*>(this)->GetLevelInfo(id));
}

std::vector<int32_t>* GameData::GetLevelItems(std::string_view id) {
  LevelProgress* entry = GetLevelInfo(id);
  return entry && entry->itemObjective ? &*entry->itemObjective : nullptr;
}

void GameData::AddItemCollected(std::string_view levelId, int32_t objectivesCount, int32_t itemIndex) {
  // A file may lack the list; finds from now on still need a home.
  if (!allLevelData) allLevelData.emplace();
  LevelProgress* entry = GetLevelInfo(levelId);
  if (!entry) {
    LevelProgress fresh;
    fresh.id = std::string(levelId);
    fresh.itemObjective.emplace();
    entry = &allLevelData->emplace_back(std::move(fresh));
  }
  if (!entry->itemObjective) entry->itemObjective.emplace();
  std::vector<int32_t>& items = *entry->itemObjective;
  // The previous play found everything: this find opens a new play.
  if (static_cast<int64_t>(items.size()) == objectivesCount) items = {};
  // With 3 objectives and 3 stored finds, the list was just emptied and now holds this one.
  items.push_back(itemIndex);
  entry->objectivesCount = objectivesCount;
  // Once true, wasCompleted stays true through later plays; a level with 0 objectives is not
  // marked complete.
  if (objectivesCount != 0 && !entry->wasCompleted)
    entry->wasCompleted = static_cast<int64_t>(items.size()) == objectivesCount;
}
