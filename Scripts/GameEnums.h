#pragma once
// The characters, game modes (their table is GameModes.h) and menu screens, with their identifiers
// as used in level ids.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Scripts/GameModes.h"

enum class CharacterName : int32_t { None = 0, Torvex = 1, Kindral = 2, Pellam = 3, Grumbek = 4, Whirlo = 5 };

enum class MenuScreen : int32_t { None = 0, BotSelector = 1, GameModeSelector = 2 };

/// The identifier of a value ("Torvex", "Classic", ...).
std::string ToString(CharacterName c);
std::string ToString(GameModeName m);
std::string ToString(MenuScreen s);

/// Exact, case-sensitive conversion from an identifier; empty when it names no value.
std::optional<CharacterName> ParseCharacterName(std::string_view text);
std::optional<GameModeName> ParseGameModeName(std::string_view text);
