#include "Scripts/Managers/SaveManager.h"

#include "Scripts/Managers/Nrbf.h"
#include "engine/core/Application.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/Files.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

engine::Ref<SaveManager> SaveManager::Instance;

SaveManager::SaveManager() { AddDefaultListeners(); }

SaveManager::SaveManager(const SaveManager& other)
    : engine::Behaviour(other),
      fileName(other.fileName),
      gameData_(other.gameData_),
      fileWasUnreadable_(other.fileWasUnreadable_),
      fileIsKept_(other.fileIsKept_) {
  AddDefaultListeners();
}

void SaveManager::AddDefaultListeners() {
  // Every event holds a listener from the start, as the game's extension points always have.
  OnLoadDefaults.AddListener([] {});
  OnBeforeSave.AddListener([](GameData&) {});
  OnAfterLoad.AddListener([](GameData&) {});
}

void SaveManager::Awake() {
  Instance = this;
  LoadGameDataFromDisk();
}

void SaveManager::OnDestroy() { Flush(); }

void SaveManager::Flush() {
  engine::files::BackgroundWriter::Shared().Flush();
  ReportWriteErrors();
}

void SaveManager::ReportWriteErrors() {
  for (const std::string& e : engine::files::BackgroundWriter::Shared().TakeErrors())
    engine::Log::Error("SaveData -> cannot write " + e);
}

std::string SaveManager::FilePath() const {
  return engine::Application::persistentDataPath() + "/" + fileName + ".dat";
}

bool SaveManager::SavesToDisk() const {
  return !fileIsKept_ && !engine::Application::persistentDataPath().empty() &&
         engine::Application::persistentDataWritable();
}

bool SaveManager::LoadGameDataFromDisk() {
  using engine::files::ReadStatus;
  gameData_.reset();
  Flush();  // a save still on its way is part of what is on disk
  const std::string path = FilePath();
  engine::Log::Info("LoadGameDataFromDisk -> Try to Load GameData from: " + engine::Application::persistentDataPath());
  fileIsKept_ = false;
  if (engine::Application::persistentDataPath().empty()) return false;  // no data folder: memory only
  if (engine::Application::persistentDataWritable()) engine::files::RemoveStaleTemporaries(path);
  engine::files::ReadResult file = engine::files::ReadRegularFile(path, nrbf::kMaxFileBytes);
  if (file.status == ReadStatus::Missing) return false;
  if (file.status == ReadStatus::Denied || file.status == ReadStatus::NotAFile || file.status == ReadStatus::Failed) {
    // Not damage: it may well hold the child's progress. It stays as it is, and nothing is saved.
    fileIsKept_ = true;
    engine::Log::Error("LoadGameDataFromDisk -> " + file.error +
                       "; the file is left as it is, and this game plays without saving progress");
    return false;
  }
  GameData data;
  std::string error = file.error;
  if (!file || !nrbf::Decode(file.bytes, data, &error)) {
    fileWasUnreadable_ = true;
    engine::Log::Error("LoadGameDataFromDisk -> " + (file ? "cannot read " + path + ": " + error : file.error));
    return false;
  }
  fileWasUnreadable_ = false;
  gameData_ = std::move(data);
  engine::Log::Info(engine::Format("LoadGameDataFromDisk ->  gameData.allLevelData == null [{0}] ",
                                   !gameData_->allLevelData.has_value()));
  if (gameData_->allLevelData && !gameData_->allLevelData->empty())
    engine::Log::Info(
        engine::Format("LoadGameDataFromDisk ->  gameData.allLevelData count [{0}] ", gameData_->allLevelData->size()));
  return true;
}

bool SaveManager::SetAsideUnreadable(const std::string& path) {
  fileWasUnreadable_ = false;
  // Another manager may have replaced the file since; only a file that still fails is moved.
  Flush();
  GameData probe;
  if (!engine::files::Exists(path) || nrbf::ReadFile(path, probe)) return true;
  std::string aside = engine::files::MoveAside(path);
  if (aside.empty()) {
    fileWasUnreadable_ = true;
    engine::Log::Error("SaveData -> cannot move the unreadable progress file " + path + " aside; not overwriting it");
    return false;
  }
  engine::Log::Warning("SaveData -> kept the unreadable progress file as " + aside);
  return true;
}

void SaveManager::SaveData() {
  if (!gameData_) {
    gameData_.emplace();
    engine::Log::Info("SaveData -> new GameData");
  }
  OnBeforeSave.Invoke(*gameData_);
  const std::string dir = engine::Application::persistentDataPath();
  engine::Log::Info(engine::Format("Save() on [{0}]\nData [{1}]", dir, gameData_->ToString()));
  if (!SavesToDisk()) return;  // the record lives on in memory; why was said once, at the start
  const std::string path = FilePath();
  if (fileWasUnreadable_ && !SetAsideUnreadable(path)) return;
  // The record is encoded now; the disk work (write, flush, rename) runs on the writer's thread.
  ReportWriteErrors();
  engine::files::BackgroundWriter::Shared().Write(path, nrbf::Encode(*gameData_));
}

void SaveManager::LoadData() {
  if (!gameData_) {
    LoadDefaultValues();
    return;
  }
  engine::Log::Info("LOAD() ---" + gameData_->ToString());
  OnAfterLoad.Invoke(*gameData_);
}

void SaveManager::LoadDefaultValues() {
  engine::Log::Info("LOAD DEFAULT");
  OnLoadDefaults.Invoke();
  SaveData();
}
