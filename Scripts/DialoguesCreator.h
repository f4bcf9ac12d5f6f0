#pragma once
// The dialogue catalogue. Dialogues and voices are not listed level by level: every dialogue page
// is a key of the localization table and every voice a sound asset named like a key, so this
// asset turns a character, a stage and a game mode into the keys of a level's opening and closing
// dialogues, and a found object or a count into the id of its voice.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Audio/AudioConfig.h"
#include "Scripts/AudioLoader.h"
#include "Scripts/GameEnums.h"

/// Which dialogue of a level: the opening one or the closing one.
enum class DialogType : int32_t { None = 0, Initial = 1, Final = 2 };

/// "None", "Initial" or "Final" (a value outside the enum prints as its number).
std::string ToString(DialogType type);

class DialoguesCreator {
 public:
  /// The keys of the opening dialogue and of the closing dialogue, one per page.
  using DialoguePair = std::pair<std::vector<std::string>, std::vector<std::string>>;
  /// Character code, normalised stage and mode name.
  using LevelParts = std::array<std::string, 3>;

  /// Every key of the localization table in table order; the dialogue search walks this list.
  /// Filled by RefreshKeys() when the table's content is loaded.
  std::vector<std::string> allKeys;
  /// Folder of the voice clips, for Load().
  std::string voicesPath;
  /// The dialogue text sources the table was written from (authoring only).
  std::vector<std::string> dialogueAsset;
  /// A clip list made by Load(); no lookup of the game goes through it.
  std::shared_ptr<Varnock::Skelby::AudioLoader> audioLoader;

  std::map<CharacterName, std::string> characterNameCaster{{CharacterName::Torvex, "TX"},
                                                           {CharacterName::Kindral, "KD"},
                                                           {CharacterName::Pellam, "PM"},
                                                           {CharacterName::Grumbek, "GK"},
                                                           {CharacterName::Whirlo, "WO"}};
  /// Stage names whose keys were written in another form, by their normalised name.
  std::map<std::string, std::string> levelNameExceptions{{"LanternsonDisplay", "LanternsOnDisplay"},
                                                         {"AlongtheKestrelsRidge", "AlongTheKestrelRidge"},
                                                         {"HarborPup", "HarborPups"}};

  /// The keys of the level's opening and closing dialogues, as the mode's row says. In the
  /// numbered-group modes the opening dialogue is one of the character's numbered groups, not
  /// repeated within a run until every group has been shown; this is recorded in the game
  /// manager's used-dialogue map.
  DialoguePair GetCharacterDialoguesKey(CharacterName characterName, const std::string& levelName,
                                        GameModeName gameMode);

  LevelParts GetSplitAudioLevelId(CharacterName characterName, const std::string& stageName,
                                  GameModeName gameModeName) const;
  /// The same for a whole level id; an id that cannot be read (logged) gives three empty parts.
  LevelParts GetSplitAudioLevelId(const std::string& id) const;
  /// The three parts joined with "_", e.g. "TX_HarborPups_Main".
  std::string GetAudioLevelId(CharacterName characterName, const std::string& stageName,
                              GameModeName gameModeName) const;
  std::string GetAudioLevelId(const std::string& id) const;

  /// Voice id of a found object's word: code + "_Word_" + word (addWord), or code + "_" + word.
  std::string GetWordSoundId(const std::string& levelId, const std::string& wordId, bool addWord) const;
  /// Voice id of a count: code + "_Counts" + count.
  std::string GetCountingVoiceId(const std::string& levelId, const std::string& count) const;
  /// The sound asset of that name (letter case ignored), or null when there is none.
  Varnock::Skelby::AudioConfigPtr GetVoice(const std::string& key) const;

  /// Every key that contains `text`, letter case ignored, in table order (each one logged).
  std::vector<std::string> SearchCoincidences(const std::string& text) const;

  /// Takes the localization table's current list of keys into allKeys.
  void RefreshKeys();
  /// Authoring step: the table's keys and a new clip list for voicesPath.
  void Load();

 private:
  std::string CodeOf(CharacterName characterName) const;
  std::string ModeNameOf(GameModeName gameModeName) const;
  std::string NormalisedStage(const std::string& stageName) const;
  std::vector<std::string> ChooseNumberedGroup(const std::string& groupKey);
};

using DialoguesCreatorPtr = std::shared_ptr<DialoguesCreator>;
