#pragma once
// The sound catalogue: the list of sound assets that the audio manager finds by name. It is
// content, a JSON list of assets (alone, or as the "sounds" member of an object) read when the
// game starts:
//
//   [ { "name": "Collect", "clip": "sfx/collect.ogg", "channel": "SFX", "volume": 0.8,
//       "loop": false, "solapable": true, "delay": 0, "description": "an object is found" },
//     { "name": "TX_Counts3", "clip": "voices/French/TX_Counts3.ogg", "channel": "Voice",
//       "language": "French" } ]
//
// Clip paths are relative to the catalogue file's folder. Fields left out take the values of an
// asset made from a clip: channel "SFX", volume 1, no loop, no overlap, no delay, every language.
// Voices may come once per language under one name; look-ups then take the one of `language`.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Audio/AudioConfig.h"

namespace Varnock::Skelby {

class AudioConfigLoader {
 public:
  std::vector<AudioConfigPtr> audioConfigs;
  /// The table language whose voices look-ups prefer (set when the player's language changes);
  /// empty: only sounds for every language. A catalogue read for play reads that language's
  /// voices at the first look-up after the change.
  std::string language;
  /// Where each language's voices arrive after the start (the browser fetches them when the
  /// language is chosen), a voice whose file is not there yet keeps its clip, and the file is
  /// checked when the voice is first played. Off: a missing file is reported as the catalogue is read.
  static inline bool voicesArriveLater = false;

  AudioConfigLoader() = default;
  /// A catalogue for the folder; see LoadAudioFiles.
  explicit AudioConfigLoader(const std::string& path) { LoadAudioFiles(path); }

  /// Authoring step: appends the sound assets of every catalogue file (*.json) under the folder,
  /// in path order. While the game runs it adds nothing; the game's catalogue comes from Read.
  void LoadAudioFiles(const std::string& folderPath);

  /// The first asset, in list order, whose name equals `fileName` with letter case ignored and
  /// that speaks `language`, or else the first such asset for every language; otherwise null
  /// after the warning "Archivo de audio no encontrado: <fileName>". Without language tags in the
  /// list this is simply the first asset of that name.
  /// Each look-up is one probe of an index by name, which follows additions to `audioConfigs`.
  AudioConfigPtr GetAudioConfig(const std::string& fileName);
  /// The same look-up without the warning: null when there is no such sound.
  AudioConfigPtr Find(const std::string& fileName);

  /// Reads a catalogue file. Problems are reported once each, naming the file and the sound: an
  /// unreadable file gives an empty catalogue, a bad entry is skipped, a bad field keeps its
  /// default, and a sound whose clip file is missing stays in the list with no clip (it plays
  /// nothing).
  static AudioConfigLoader Read(const std::string& catalogueFile);
  /// Reads a catalogue as the game starts: the voices of a language are read when `language`
  /// first names it (so only the sounds for every language are read now), and no file is looked
  /// for until its sound is played (a missing one is reported then, once, by name).
  static AudioConfigLoader ReadForPlay(const std::string& catalogueFile);
  /// Reads the voices of every language still waiting (see ReadForPlay).
  void ReadEveryLanguage();
  /// Appends the assets of a catalogue file.
  void Append(const std::string& catalogueFile);

 private:
  // A catalogue whose entries wait for their language, shared by them: thousands wait, and a
  // folder of its own for each would cost several megabytes.
  struct PendingCatalogue {
    std::string file;
    std::filesystem::path folder;
    std::string text;
  };
  struct PendingEntry {
    std::shared_ptr<const PendingCatalogue> catalogue;
    size_t position;                 // in its catalogue, as problems name it
    std::pair<size_t, size_t> span;  // where the entry stands in its text
  };
  void ReadLanguage(const std::string& lang);
  bool AppendForPlay(const std::string& file, const std::filesystem::path& folder, std::string& text, size_t firstNew);
  void AddEntry(const std::string& file, const std::filesystem::path& folder, size_t position,
                const nlohmann::json& entry, size_t firstNew);
  void Reindex();

  bool forPlay_ = false;
  std::map<std::string, std::vector<PendingEntry>> pending_;  // per language, in catalogue order
  std::unordered_map<std::string, size_t> index_;             // lowered name and language: first position
  std::vector<const AudioConfig*> indexed_;                   // what each indexed position held
  size_t indexedCount_ = 0;
};

}  // namespace Varnock::Skelby
