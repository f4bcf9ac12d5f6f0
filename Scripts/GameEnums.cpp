/*
 * Converts enum values to their identifiers and, except for menu screens, back again. Characters
 * and scenery motions are looked up in the tables below and modes in kGameModes, so one new row
 * serves both directions. A value with no identifier is written as its number, which the parsers
 * do not read back.
 */
#include "Scripts/GameEnums.h"

namespace {
struct CharEntry {
  CharacterName value;
  const char* name;
};
constexpr CharEntry kChars[] = {{CharacterName::None, "None"},       {CharacterName::Torvex, "Torvex"},
                                {CharacterName::Kindral, "Kindral"}, {CharacterName::Pellam, "Pellam"},
                                {CharacterName::Grumbek, "Grumbek"}, {CharacterName::Whirlo, "Whirlo"}};
struct MotionEntry {
  SceneryMotion value;
  const char* name;
};
constexpr MotionEntry kMotions[] = {
    {SceneryMotion::Wiggle, "wiggle"}, {SceneryMotion::Hop, "hop"}, {SceneryMotion::Sway, "sway"}};
}  // namespace

std::string ToString(CharacterName c) {
  for (const auto& e : kChars)
    if (e.value == c) return e.name;
  // A value outside the table still gives readable text: 9 becomes "9".
  return std::to_string(static_cast<int32_t>(c));
}

std::string ToString(GameModeName m) {
  // None has no row in kGameModes; without this line it would come out as "0".
  if (m == GameModeName::None) return "None";
  if (const GameModeRow* row = FindMode(m)) return std::string(row->name);
  return std::to_string(static_cast<int32_t>(m));
}

std::string ToString(MenuScreen s) {
  switch (s) {
    case MenuScreen::None: return "None";
    case MenuScreen::BotSelector: return "BotSelector";
    case MenuScreen::GameModeSelector: return "GameModeSelector";
  }
  return std::to_string(static_cast<int32_t>(s));
}

std::string ToString(SceneryMotion m) {
  for (const auto& e : kMotions)
    if (e.value == m) return e.name;
  return std::to_string(static_cast<int32_t>(m));
}

std::optional<CharacterName> ParseCharacterName(std::string_view text) {
  for (const auto& e : kChars)
    if (text == e.name) return e.value;
  return std::nullopt;
}

std::optional<GameModeName> ParseGameModeName(std::string_view text) {
  // Tested apart from the rows, which never hold None, so that the text ToString writes for it can
  // be read back.
  if (text == "None") return GameModeName::None;
  for (const GameModeRow& row : kGameModes)
    if (text == row.name) return row.id;
  return std::nullopt;
}

std::optional<SceneryMotion> ParseSceneryMotion(std::string_view text) {
  for (const auto& e : kMotions)
    if (text == e.name) return e.value;
  return std::nullopt;
}
