#pragma once
// The characters, game modes (their table is GameModes.h), menu screens and the motions of tapped
// scenery, with their identifiers as used in level ids and level files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Scripts/GameModes.h"

enum class CharacterName : int32_t { None = 0, Torvex = 1, Kindral = 2, Pellam = 3, Grumbek = 4, Whirlo = 5 };

enum class MenuScreen : int32_t { None = 0, BotSelector = 1, GameModeSelector = 2 };

/// How a tapped thing in the picture answers: shakes in place, jumps and lands, or leans from its
/// foot. Level files name them "wiggle", "hop" and "sway".
enum class SceneryMotion : int32_t { Wiggle = 0, Hop = 1, Sway = 2 };

/// The identifier of a value ("Torvex", "Classic", ...).
std::string ToString(CharacterName c);
std::string ToString(GameModeName m);
std::string ToString(MenuScreen s);
std::string ToString(SceneryMotion m);

/// Exact, case-sensitive conversion from an identifier; empty when it names no value.
std::optional<CharacterName> ParseCharacterName(std::string_view text);
std::optional<GameModeName> ParseGameModeName(std::string_view text);
std::optional<SceneryMotion> ParseSceneryMotion(std::string_view text);
