/*
 * Builds localization keys and voice ids from a character, a stage and a mode, then finds dialogue
 * pages by searching the key list for them. Each lookup first reduces its input to a character
 * code, a cleaned stage name and a mode name. The searches walk allKeys, so RefreshKeys or Load
 * has to fill it beforehand. Modes with numbered groups also read and update the game manager's
 * record of used dialogues, so repeated calls can give different openings.
 */
#include "Scripts/DialoguesCreator.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Extensions.h"
#include "Scripts/LevelId.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LanguageManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/math/Random.h"

std::string ToString(DialogType type) {
  switch (type) {
    case DialogType::None: return "None";
    case DialogType::Initial: return "Initial";
    case DialogType::Final: return "Final";
  }
  return std::to_string(static_cast<int32_t>(type));
}

namespace {

// Groups are told apart by a single final digit, which limits them to 1 through 9.
constexpr int kMaxNumberedGroups = 9;

std::string WithoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// The segment after the last "_", where the numbered groups carry their number.
std::string_view LastSegment(std::string_view key) {
  size_t u = key.rfind('_');
  return u == std::string_view::npos ? key : key.substr(u + 1);
}

}  // namespace

// An unlisted character gives an empty code and a warning, so ids built from it start with "_".
std::string DialoguesCreator::CodeOf(CharacterName characterName) const {
  auto it = characterNameCaster.find(characterName);
  if (it != characterNameCaster.end()) return it->second;
  engine::Log::Warning("DialoguesCreator: no character code for " + ToString(characterName));
  return {};
}

std::string DialoguesCreator::ModeNameOf(GameModeName gameModeName) const {
  if (const GameModeRow* row = FindMode(gameModeName)) return std::string(row->dialogueKey);
  engine::Log::Warning("DialoguesCreator: no mode name for " + ToString(gameModeName));
  return {};
}

// "Along the Kestrel's Ridge" loses its blanks and apostrophe, becomes "AlongtheKestrelsRidge",
// and the exception table then turns that into "AlongTheKestrelRidge".
std::string DialoguesCreator::NormalisedStage(const std::string& stageName) const {
  std::string formatted = Extensions::FormatItemName(stageName);
  // Stage names pasted from the authoring sheets sometimes carried apostrophes, backticks or
  // the replacement character of a broken encoding; the keys never do.
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  for (size_t i = 0; i < formatted.size(); ++i) {
    if (formatted.compare(i, kReplacement.size(), kReplacement) == 0) {
      // The replacement character takes three bytes: this skips two and the loop's own increment
      // the third.
      i += kReplacement.size() - 1;
      continue;
    }
    char c = formatted[i];
    if (c == ' ' || c == '\'' || c == '`') continue;
    out += c;
  }
  // The exceptions are looked up after cleaning, so their keys must be written without blanks,
  // apostrophes or digits.
  auto it = levelNameExceptions.find(out);
  return it == levelNameExceptions.end() ? out : it->second;
}

DialoguesCreator::LevelParts DialoguesCreator::GetSplitAudioLevelId(CharacterName characterName,
                                                                    const std::string& stageName,
                                                                    GameModeName gameModeName) const {
  return {CodeOf(characterName), NormalisedStage(stageName), ModeNameOf(gameModeName)};
}

DialoguesCreator::LevelParts DialoguesCreator::GetSplitAudioLevelId(const std::string& id) const {
  std::optional<LevelIdParts> parts = LevelId::Read(id);
  // Three empty parts make GetAudioLevelId return "__" for an id that cannot be read.
  if (!parts) return {};
  return GetSplitAudioLevelId(parts->character, parts->stage, parts->mode);
}

std::string DialoguesCreator::GetAudioLevelId(CharacterName characterName, const std::string& stageName,
                                              GameModeName gameModeName) const {
  LevelParts p = GetSplitAudioLevelId(characterName, stageName, gameModeName);
  return p[0] + "_" + p[1] + "_" + p[2];
}

std::string DialoguesCreator::GetAudioLevelId(const std::string& id) const {
  LevelParts p = GetSplitAudioLevelId(id);
  return p[0] + "_" + p[1] + "_" + p[2];
}

std::vector<std::string> DialoguesCreator::SearchCoincidences(const std::string& text) const {
  std::vector<std::string> found;
  for (const std::string& key : allKeys)
    if (LanguageManager::KeyContains(key, text)) {
      engine::Log::Info("Coincidence found [" + key + "]");
      found.push_back(key);
    }
  return found;
}

// Collects the keys that contain groupKey, sorts them into groups by final digit, and picks at
// random among the groups not yet used. Pages keep their table order within a group. The choice is
// recorded in the game manager, so a call has a lasting effect.
std::vector<std::string> DialoguesCreator::ChooseNumberedGroup(const std::string& groupKey) {
  std::vector<std::string> candidates = SearchCoincidences(groupKey);
  std::vector<std::vector<std::string>> groups;
  for (int n = 1; n <= kMaxNumberedGroups; ++n) {
    const char digit = static_cast<char>('0' + n);
    std::vector<std::string> group;
    for (const std::string& key : candidates) {
      // Only the last character of the last segment counts: a key ending in "_Intro2" belongs to
      // group 2.
      std::string_view last = LastSegment(key);
      if (!last.empty() && last.back() == digit) group.push_back(key);
    }
    // Numbering has no gaps: a missing number ends the groups, whatever higher ones exist.
    if (group.empty()) break;
    groups.push_back(std::move(group));
  }
  if (groups.empty()) {
    engine::Log::Warning("DialoguesCreator: no numbered dialogue group for " + groupKey);
    return {};
  }

  GameManager* gameManager = GameManager::Instance.get();
  // A group counts as used when its first key contains a recorded key, whichever level recorded
  // it. Without a game manager no group is ever used and nothing is recorded.
  auto isUsed = [&](const std::vector<std::string>& group) {
    if (!gameManager) return false;
    for (const auto& [level, keys] : gameManager->GetUsedDialoguesKeys())
      for (const std::string& used : keys)
        if (group.front().find(used) != std::string::npos) return true;
    return false;
  };
  // These pointers refer into groups, which must not change until the chosen group has been copied
  // out.
  std::vector<const std::vector<std::string>*> choices;
  for (const auto& g : groups)
    if (!isUsed(g)) choices.push_back(&g);
  if (choices.empty()) {
    // Every group was shown in this run: the cycle starts over.
    if (gameManager) gameManager->ResetUsedKey(groupKey);
    for (const auto& g : groups) choices.push_back(&g);
  }
  // choices cannot be empty here: groups has at least one entry, and the branch above refills the
  // list when all were used.
  const std::vector<std::string>& chosen = *choices[engine::Random::Range(0, static_cast<int>(choices.size()))];
  // The first key stands for the whole group, matching the comparison in isUsed.
  if (gameManager) gameManager->AddUsedKey(groupKey, chosen.front());
  return chosen;
}

DialoguesCreator::DialoguePair DialoguesCreator::GetCharacterDialoguesKey(CharacterName characterName,
                                                                          const std::string& levelName,
                                                                          GameModeName gameMode) {
  LevelParts p = GetSplitAudioLevelId(characterName, levelName, gameMode);
  const std::string level = p[0] + "_" + p[1] + "_" + p[2];
  DialoguePair pair;
  // A value no row has (logged above) looks for numbered groups, as the modes without keys of their own do.
  const GameModeRow* row = FindMode(gameMode);
  // For the level "TX_HarborPups_Main", StartAndEnd searches for "TX_HarborPups_MainStart" and
  // "TX_HarborPups_MainEnd", while LevelAndCongrats searches for the level itself and
  // "TX_Congrats".
  switch (row ? row->dialogues : DialogueKeys::NumberedGroups) {
    case DialogueKeys::StartAndEnd:
      pair.first = SearchCoincidences(level + "Start");
      pair.second = SearchCoincidences(level + "End");
      break;
    case DialogueKeys::LevelAndCongrats:
      pair.first = SearchCoincidences(level);
      pair.second = SearchCoincidences(p[0] + "_Congrats");
      break;
    case DialogueKeys::NumberedGroups:
      // The stage is left out, so all stages of a character and mode draw from the same groups.
      pair.first = ChooseNumberedGroup(p[0] + "_" + p[2]);
      pair.second = SearchCoincidences(p[0] + "_Congrats");
      break;
  }
  engine::Log::Info(engine::Format("openDialoguesKeys: {0}", pair.first.size()));
  engine::Log::Info(engine::Format("endDialoguesKey: {0}", pair.second.size()));
  return pair;
}

std::string DialoguesCreator::GetWordSoundId(const std::string& levelId, const std::string& wordId,
                                             bool addWord) const {
  // Only the character segment is read, so a malformed rest of the id does not matter here.
  std::vector<std::string> segments = LevelId::Split(levelId);
  // Relies on Split returning at least one segment, even for an empty id.
  std::optional<CharacterName> character = ParseCharacterName(segments[0]);
  std::string code = CodeOf(character.value_or(CharacterName::None));
  // The word "12_WaterBucket-2 (Clone)" is reduced to "WaterBucket", which gives
  // "TX_Word_WaterBucket" for the code TX with addWord set.
  std::string word = WithoutBlanks(Extensions::FormatItemName(wordId));
  return code + (addWord ? "_Word_" : "_") + word;
}

std::string DialoguesCreator::GetCountingVoiceId(const std::string& levelId, const std::string& count) const {
  std::vector<std::string> segments = LevelId::Split(levelId);
  // As in GetWordSoundId, an unknown character falls back to None; count is appended unchanged, so
  // "3" gives "TX_Counts3".
  std::optional<CharacterName> character = ParseCharacterName(segments[0]);
  return CodeOf(character.value_or(CharacterName::None)) + "_Counts" + count;
}

Varnock::Skelby::AudioConfigPtr DialoguesCreator::GetVoice(const std::string& key) const {
  // Without an audio manager the result is null, the same as for a voice that does not exist, so
  // callers check just once.
  Varnock::Skelby::AudioManager* manager = Varnock::Skelby::AudioManager::Instance();
  return manager ? manager->GetAudioConfig(key) : nullptr;
}

// allKeys is a separate list, so later changes to the table show up only after another call.
void DialoguesCreator::RefreshKeys() { allKeys = engine::Localization::Instance().keys(); }

void DialoguesCreator::Load() {
  RefreshKeys();
  audioLoader = std::make_shared<Varnock::Skelby::AudioLoader>(voicesPath);
}
