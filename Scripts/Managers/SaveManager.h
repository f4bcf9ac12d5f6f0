#pragma once
// Owns the progress file: reads it at creation, makes a fresh record when there is none, and
// rewrites it whole on every save (in the background). A damaged file is set aside before it is
// replaced; a file that is there but cannot be read (no permission, a folder, a device) is left
// where it is, and so is everything while another game holds the data folder: the game then plays
// on with its progress in memory, saving nothing. Without a data folder (some tests) progress lives
// in memory only.
#include <optional>
#include <string>

#include "Scripts/Managers/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class SaveManager : public engine::Behaviour {
  ENGINE_COMPONENT(SaveManager)

 public:
  /// The manager created last.
  static engine::Ref<SaveManager> Instance;

  /// Base name of the progress file (author setting).
  std::string fileName;

  SaveManager();
  SaveManager(const SaveManager& other);

  /// The progress in memory; null until a file was read or defaults were made.
  GameData* gameData() const { return gameData_ ? &*gameData_ : nullptr; }

  engine::Event<> OnLoadDefaults;
  engine::Event<GameData&> OnBeforeSave;
  engine::Event<GameData&> OnAfterLoad;

  /// Reads the progress file into gameData; true when a record is present afterwards.
  bool LoadGameDataFromDisk();
  /// Writes gameData to the progress file, making an empty record first when there is none. The
  /// file is replaced atomically in the background (the frame does not wait for the disk); a
  /// failure is logged at the next save or Flush.
  void SaveData();
  /// Waits until every save asked for is on disk (done before the file is read, and at the end).
  void Flush();
  /// Makes sure a record is in memory (without reading the disk).
  void LoadData();
  void LoadDefaultValues();

  /// persistent data directory + "/" + fileName + ".dat"
  std::string FilePath() const;
  /// Whether saves reach the disk (see the top of this file).
  bool SavesToDisk() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void AddDefaultListeners();
  void ReportWriteErrors();
  /// Moves a file that could not be read out of the save's way, so a save never destroys it.
  bool SetAsideUnreadable(const std::string& path);

  mutable std::optional<GameData> gameData_;
  bool fileWasUnreadable_ = false;  // damaged: set aside at the next save
  bool fileIsKept_ = false;         // there but not readable: never written over
};
