#pragma once
// The game modes, one row each. Everything that differs between modes and can be said as a value
// is a column here: the objective bar, its slots, the level builder, the dialogues, the mode
// selector and its pictures read the row instead of naming modes. A mode with code of its own
// (the flashlight) is reached through its column. The content tools keep the same rows in
// tools/content/pfcontent/modes.json; a test holds the two equal.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

enum class GameModeName : int32_t {
  None = 0,
  Classic = 10,
  Silhouette = 20,
  Words = 30,
  Flashlight = 40,
  Counting = 50
};

/// How an objective slot shows the object to find.
enum class SlotLook : int32_t { Picture, Shadow, Word };
/// How the objective bar holds the finds: a slot per object, or one slot that counts every find.
enum class BarLayout : int32_t { SlotPerObject, OneCountingSlot };
/// What a find says aloud: nothing, the object's name (its word voice), or the count reached.
enum class FindVoice : int32_t { None, Word, Count };
/// Which keys of the localization table open and close a level: "<level>Start" and
/// "<level>End"; one of the character's numbered groups, then "<code>_Congrats"; or the level's
/// own key, then "<code>_Congrats".
enum class DialogueKeys : int32_t { StartAndEnd, NumberedGroups, LevelAndCongrats };
/// A lit scene, or a dark one searched with a flashlight (which also turns the drag around).
enum class Lighting : int32_t { Lit, Dark };
/// The picture painted on the mode's card in the mode selector.
enum class ModePicture : int32_t { Star, ShadowStar, Lines, Spotlight, Dots };

struct GameModeRow {
  GameModeName id;
  /// The identifier, as the last segment of level ids ("Classic").
  std::string_view name;
  /// The mode's segment in dialogue and voice keys ("Main" in "TX_SunnyMeadow_MainStart_1").
  std::string_view dialogueKey;
  /// The localization key of the card's label.
  std::string_view menuKey;
  SlotLook slot;
  BarLayout bar;
  FindVoice voice;
  DialogueKeys dialogues;
  Lighting lighting;
  ModePicture picture;
};

/// The playable modes in menu order. The first is the stage's main mode: open from the start, and
/// completing it opens the others.
inline constexpr GameModeRow kGameModes[] = {
    {GameModeName::Classic, "Classic", "Main", "Mode_Classic", SlotLook::Picture, BarLayout::SlotPerObject,
     FindVoice::Word, DialogueKeys::StartAndEnd, Lighting::Lit, ModePicture::Star},
    {GameModeName::Silhouette, "Silhouette", "Shapes", "Mode_Silhouette", SlotLook::Shadow, BarLayout::SlotPerObject,
     FindVoice::Word, DialogueKeys::NumberedGroups, Lighting::Lit, ModePicture::ShadowStar},
    {GameModeName::Words, "Words", "Words", "Mode_Words", SlotLook::Word, BarLayout::SlotPerObject, FindVoice::Word,
     DialogueKeys::NumberedGroups, Lighting::Lit, ModePicture::Lines},
    {GameModeName::Flashlight, "Flashlight", "Flashlight", "Mode_Flashlight", SlotLook::Picture,
     BarLayout::SlotPerObject, FindVoice::Word, DialogueKeys::NumberedGroups, Lighting::Dark, ModePicture::Spotlight},
    {GameModeName::Counting, "Counting", "Counting", "Mode_Counting", SlotLook::Picture, BarLayout::OneCountingSlot,
     FindVoice::Count, DialogueKeys::LevelAndCongrats, Lighting::Lit, ModePicture::Dots},
};
inline constexpr size_t kGameModeCount = std::size(kGameModes);

/// The row of a mode; null for None and for a value no row has.
constexpr const GameModeRow* FindMode(GameModeName mode) {
  for (const GameModeRow& row : kGameModes)
    if (row.id == mode) return &row;
  return nullptr;
}

namespace game_modes_detail {
constexpr bool RowsAreDistinct() {
  for (size_t i = 0; i < kGameModeCount; ++i)
    for (size_t j = i + 1; j < kGameModeCount; ++j) {
      const GameModeRow &a = kGameModes[i], &b = kGameModes[j];
      if (a.id == b.id || a.name == b.name || a.dialogueKey == b.dialogueKey || a.menuKey == b.menuKey) return false;
    }
  return true;
}
constexpr bool NamesAreSegments() {
  // A name is a level id segment and "None" is the empty value's identifier.
  for (const GameModeRow& row : kGameModes)
    if (row.id == GameModeName::None || row.name.empty() || row.name == "None" ||
        row.name.find('_') != std::string_view::npos)
      return false;
  return true;
}
}  // namespace game_modes_detail
static_assert(kGameModeCount > 0, "the first mode is every stage's main mode");
static_assert(game_modes_detail::RowsAreDistinct(), "two modes share a value, a name or a key");
static_assert(game_modes_detail::NamesAreSegments(), "a mode name must be a level id segment without '_'");
