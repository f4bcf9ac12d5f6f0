// The save manager on a running engine: what the log, the record in memory and the file on disk
// show through a fresh install, a restart, a damaged file and an interrupted save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Scripts/Managers/Nrbf.h"
#include "Scripts/Managers/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "tests/progress/Bounds.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/progress/UserSwitch.h"
#include "tests/support/TestWorld.h"

using namespace progress_test;
using engine::LogCapture;
using engine::LogLevel;
using testing_support::ScratchDir;
using testing_support::TestWorld;

namespace {

// The callback sets fileName before the component loads. Loading happens inside this call, so
// tests can look at gameData() and the log as soon as it returns.
SaveManager* MakeManager(const std::string& name = "Save") {
  return engine::GameObject::Create(name)->AddComponent<SaveManager>([](SaveManager& m) { m.fileName = "progress"; });
}

std::string FileOf(const std::string& dir) { return dir + "/progress.dat"; }

GameData ReadBack(const std::string& dir) {
  // Saves are written in the background, so the file may lag behind the record until Flush.
  // Instance can be null, in which case there is nothing to wait for.
  if (SaveManager* m = SaveManager::Instance.get()) m->Flush();
  GameData data;
  std::string error;
  EXPECT_TRUE(nrbf::ReadFile(FileOf(dir), data, &error)) << error;
  return data;
}

}  // namespace

TEST(SaveManager, FreshInstallHasNoRecordUntilTheFirstLevelStarts) {
  const std::string dir = ScratchDir("progress/fresh");
  TestWorld world(dir);
  // Created before the manager, because the load message checked below is logged while the manager
  // is being made.
  LogCapture log;
  SaveManager* manager = MakeManager();
  EXPECT_EQ(SaveManager::Instance.get(), manager);
  EXPECT_TRUE(log.Contains("LoadGameDataFromDisk -> Try to Load GameData from: " + dir, LogLevel::Info));
  // With no file there is no record, and looking for one must not create the file either.
  EXPECT_EQ(manager->gameData(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(FileOf(dir)));

  std::vector<std::string> events;
  auto defaults = manager->OnLoadDefaults.Subscribe([&] { events.push_back("defaults"); });
  auto before = manager->OnBeforeSave.Subscribe([&](GameData& d) {
    events.push_back("before save");
    // The addresses are compared: the subscriber is handed the manager's own record, not a copy.
    EXPECT_EQ(&d, manager->gameData());
  });
  // Drops the messages from loading, so the list of lines below can be compared as a whole.
  log.Clear();
  manager->LoadData();
  // LoadData without a record announces the defaults and then saves the new record at once, in
  // this order.
  EXPECT_EQ(events, (std::vector<std::string>{"defaults", "before save"}));
  std::vector<std::string> lines;
  for (const auto& l : log.lines()) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"LOAD DEFAULT", "SaveData -> new GameData",
                                             "Save() on [" + dir + "]\nData [GameData]"}));
  ASSERT_NE(manager->gameData(), nullptr);
  EXPECT_EQ(ReadBack(dir), GameData{});
}

TEST(SaveManager, ARestartReadsBackEveryFind) {
  const std::string dir = ScratchDir("progress/restart");
  {
    // This world ends with the block, as a run of the game would. No Flush is called here, so the
    // shutdown itself has to bring the last save to disk before the second world reads it.
    TestWorld world(dir);
    SaveManager* manager = MakeManager();
    manager->LoadData();
    manager->gameData()->AddItemCollected("Anna_1_Classic", 3, 2);
    manager->SaveData();
    manager->gameData()->AddItemCollected("Anna_1_Classic", 3, 0);
    manager->SaveData();
  }
  TestWorld world(dir);
  LogCapture log;
  SaveManager* manager = MakeManager();
  ASSERT_NE(manager->gameData(), nullptr);
  // The items keep the order in which they were found, 2 and then 0, and are not sorted.
  EXPECT_EQ(*manager->gameData()->GetLevelItems("Anna_1_Classic"), (std::vector<int32_t>{2, 0}));
  EXPECT_TRUE(log.Contains("LoadGameDataFromDisk ->  gameData.allLevelData == null [False] "));
  EXPECT_TRUE(log.Contains("LoadGameDataFromDisk ->  gameData.allLevelData count [1] "));

  int afterLoad = 0;
  auto sub = manager->OnAfterLoad.Subscribe([&](GameData&) { ++afterLoad; });
  log.Clear();
  // The record is already in memory, so this takes the other path: OnAfterLoad fires once and no
  // defaults are made.
  manager->LoadData();
  EXPECT_EQ(afterLoad, 1);
  EXPECT_TRUE(log.Contains("LOAD() ---GameData"));
  EXPECT_FALSE(log.Contains("LOAD DEFAULT"));
}

TEST(SaveManager, ARecordWithoutItsListIsReported) {
  const std::string dir = ScratchDir("progress/nolist");
  GameData noList;
  noList.allLevelData.reset();
  // The codec accepts a record whose list is null, so this is a good file and not a damaged one.
  ASSERT_TRUE(nrbf::WriteFile(FileOf(dir), noList));
  TestWorld world(dir);
  LogCapture log;
  SaveManager* manager = MakeManager();
  ASSERT_NE(manager->gameData(), nullptr);
  EXPECT_TRUE(log.Contains("LoadGameDataFromDisk ->  gameData.allLevelData == null [True] "));
  // A null list has no length, so the count message must be left out.
  EXPECT_FALSE(log.Contains("count ["));
}

TEST(SaveManager, AnUnreadableFileIsKeptAsideNotOverwritten) {
  const std::string dir = ScratchDir("progress/unreadable");
  std::vector<uint8_t> damaged = nrbf::Encode(SampleGraph());
  // Half of a valid stream: it starts well, and the damage shows only where the data runs out.
  damaged.resize(damaged.size() / 2);
  WriteBinaryFile(FileOf(dir), damaged);

  TestWorld world(dir);
  LogCapture log;
  SaveManager* manager = MakeManager();
  // A damaged file leaves no record, like a missing one, but it is logged as one error that names
  // the path.
  EXPECT_EQ(manager->gameData(), nullptr);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(FileOf(dir), LogLevel::Error));

  manager->LoadData();  // the next level start writes a fresh record
  EXPECT_EQ(ReadBack(dir), GameData{});
  EXPECT_EQ(ReadBinaryFile(FileOf(dir) + ".unreadable"), damaged) << "the old bytes must survive for recovery";

  manager->gameData()->AddItemCollected("A", 2, 1);
  manager->SaveData();  // later saves go straight to the file
  EXPECT_FALSE(std::filesystem::exists(FileOf(dir) + ".unreadable.1"));
}

TEST(SaveManager, AFileRepairedByAnotherManagerIsNotMovedAside) {
  const std::string dir = ScratchDir("progress/repaired");
  WriteBinaryFile(FileOf(dir), {0, 1, 2});
  TestWorld world(dir);
  // Both managers load while the file is still bad, so both start without a record, and both
  // remember a failed read when LoadData is called.
  SaveManager* first = MakeManager("First");
  SaveManager* second = MakeManager("Second");
  EXPECT_EQ(SaveManager::Instance.get(), second);
  // Puts the three bad bytes aside and writes a good file in their place.
  second->LoadData();
  second->gameData()->AddItemCollected("Kept", 1, 0);
  second->SaveData();
  first->LoadData();  // sees no record in memory, but the file is good again
  EXPECT_FALSE(std::filesystem::exists(FileOf(dir) + ".unreadable.1"));
  // The file set aside still holds the first bytes, so the second LoadData did not replace it with
  // the good record.
  EXPECT_EQ(ReadBinaryFile(FileOf(dir) + ".unreadable"), (std::vector<uint8_t>{0, 1, 2}));
}

TEST(SaveManager, AFailedWriteKeepsTheChangeForTheNextSave) {
  const std::string dir = ScratchDir("progress/failedwrite");
  TestWorld world(dir);
  SaveManager* manager = MakeManager();
  // Done under the ordinary name first, so a record exists and only the later save can fail.
  manager->LoadData();
  // A folder where the temporary file should go makes the write fail.
  manager->fileName = "blocked/progress";
  std::filesystem::create_directories(dir + "/blocked/progress.dat");
  LogCapture log;
  manager->gameData()->AddItemCollected("A", 2, 1);
  manager->SaveData();
  manager->Flush();  // the write runs in the background; its failure is told once it is known
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  manager->fileName = "progress";
  // Nothing is changed between the two saves. The find made before the failed write must still be
  // pending and reach the new file.
  manager->SaveData();
  EXPECT_EQ(*ReadBack(dir).GetLevelItems("A"), std::vector<int32_t>{1});
}

TEST(SaveManager, ASaveCutShortAtAnyStepLeavesTheOldOrTheNewRecord) {
  using engine::files::WriteStep;
  GameData before = SampleGraph();
  GameData after = before;
  after.AddItemCollected("Anna_1_Classic", 3, 1);
  // The steps stand in the order the writer takes them. Cut before the rename has taken effect,
  // the file still holds the old record; at SyncFolder the rename is done, so the new one is
  // expected.
  for (WriteStep step :
       {WriteStep::CreateTemp, WriteStep::WriteData, WriteStep::SyncData, WriteStep::Rename, WriteStep::SyncFolder}) {
    SCOPED_TRACE(static_cast<int>(step));
    const std::string dir = ScratchDir("progress/crash");
    // A complete old file has to be in place first, since the test is about what survives when it
    // is replaced.
    ASSERT_TRUE(nrbf::WriteFile(FileOf(dir), before));
    nrbf::WriteFile(FileOf(dir), after, nullptr, step);  // the process dies here

    // The next start of the game reads a whole record: the old one, or (past the rename) the new.
    TestWorld world(dir);
    SaveManager* manager = MakeManager();
    ASSERT_NE(manager->gameData(), nullptr);
    const GameData& expected = step == WriteStep::SyncFolder ? after : before;
    EXPECT_EQ(*manager->gameData(), expected);
  }
}

// A file that is there but cannot be read is not damage: it stays where it is, as it is, and
// the game plays on without saving over it, saying so once.
TEST(SaveManager, AFileThatCannotBeOpenedIsKeptAndNeverWrittenOver) {
  // Kept in full so the file without permission can be compared byte by byte at the end.
  const std::vector<uint8_t> saved = nrbf::Encode(SampleGraph());
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"no permission",
       [&](const std::string& path) {
         WriteBinaryFile(path, saved);
         ::chmod(path.c_str(), 0);
       }},
      {"a folder", [](const std::string& path) { std::filesystem::create_directories(path); }},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"a link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = ScratchDir(std::string("progress/kept-") + c.name);
    c.make(FileOf(dir));
    // Taken without following links, so a link swapped for a plain file would count as a change.
    const auto before = std::filesystem::symlink_status(FileOf(dir)).type();
    TestWorld world(dir);
    LogCapture log;
    // Declared outside the block so that the manager outlives the guards; it is assigned inside,
    // where the load takes place.
    SaveManager* manager;
    {
      Watchdog watchdog;  // a FIFO opened waits for a writer, a device read to its end never ends
      MemoryCap memory;
      UserSwitch other;  // as root every file opens: read as another user
      manager = MakeManager();
    }
    EXPECT_EQ(manager->gameData(), nullptr);
    EXPECT_FALSE(manager->SavesToDisk());
    // LoadData still makes a record although saving is off, so the game has something to collect
    // into.
    manager->LoadData();
    manager->gameData()->AddItemCollected("A", 2, 1);
    manager->SaveData();
    manager->Flush();
    EXPECT_EQ(manager->gameData()->GetLevelItems("A")->size(), 1u) << "the game plays on in memory";
    // Counted over the load, LoadData, the save and the flush together: the player is told once
    // and not again at each save.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(FileOf(dir), LogLevel::Error));
    EXPECT_TRUE(log.Contains("without saving progress", LogLevel::Error));
    EXPECT_EQ(std::filesystem::symlink_status(FileOf(dir)).type(), before);
    EXPECT_FALSE(std::filesystem::exists(FileOf(dir) + ".unreadable"));
    // Permission is given back so the test can read the file itself and see that its content is
    // unchanged.
    if (std::string(c.name) == "no permission") {
      ::chmod(FileOf(dir).c_str(), 0644);
      EXPECT_EQ(ReadBinaryFile(FileOf(dir)), saved);
    }
  }
}

TEST(SaveManager, AFileTooLargeToBeProgressIsSetAsideUnread) {
  const std::string dir = ScratchDir("progress/huge");
  {
    std::ofstream f(FileOf(dir), std::ios::binary);
    // Seeking past the start and writing a single byte gives a size of kMaxFileBytes + 1, just
    // over the limit, at almost no cost.
    f.seekp(static_cast<std::streamoff>(nrbf::kMaxFileBytes));
    f.put('x');
  }
  TestWorld world(dir);
  LogCapture log;
  SaveManager* manager = MakeManager();
  EXPECT_EQ(manager->gameData(), nullptr);
  EXPECT_TRUE(log.Contains(FileOf(dir) + " is larger than 16 MB", LogLevel::Error));
  manager->LoadData();
  // Once the large file has been set aside, a fresh record is saved under the usual name.
  EXPECT_EQ(ReadBack(dir), GameData{});
  EXPECT_EQ(std::filesystem::file_size(FileOf(dir) + ".unreadable"), nrbf::kMaxFileBytes + 1);
}

// A progress file kept elsewhere through a link (a synced folder, say) stays linked and current.
TEST(SaveManager, SavesGoThroughALinkedProgressFile) {
  const std::string dir = ScratchDir("progress/linked");
  std::filesystem::create_directories(dir + "/synced");
  ASSERT_TRUE(nrbf::WriteFile(dir + "/synced/mine.dat", SampleGraph()));
  std::filesystem::create_directories(dir + "/data");
  // A relative link is resolved from the folder that holds it, here dir/data, so it leads to
  // dir/synced/mine.dat.
  std::filesystem::create_symlink("../synced/mine.dat", FileOf(dir + "/data"));
  TestWorld world(dir + "/data");
  SaveManager* manager = MakeManager();
  ASSERT_NE(manager->gameData(), nullptr);
  manager->gameData()->AddItemCollected("New_1_Classic", 3, 2);
  manager->SaveData();
  manager->Flush();
  // Saving ends in a rename, and a rename onto the link's own path would put a plain file there
  // and leave the synced one outdated. The save has to land on the link's target.
  EXPECT_TRUE(std::filesystem::is_symlink(FileOf(dir + "/data")));
  GameData data;
  // Read by its real path, so the check does not depend on the link.
  ASSERT_TRUE(nrbf::ReadFile(dir + "/synced/mine.dat", data));
  EXPECT_EQ(*data.GetLevelItems("New_1_Classic"), std::vector<int32_t>{2});
}

// While another game holds the data folder this one reads the progress but never writes it.
TEST(SaveManager, NothingIsSavedWhileTheDataFolderIsHeldElsewhere) {
  const std::string dir = ScratchDir("progress/held");
  ASSERT_TRUE(nrbf::WriteFile(FileOf(dir), SampleGraph()));
  const std::vector<uint8_t> before = ReadBinaryFile(FileOf(dir));
  testing_support::TestWorld world([&](engine::Platform&) {});
  // The engine is taken down and built again because the data path and the writable flag must be
  // set before it starts.
  world.engine.reset();
  world.null.system.dataPath = dir;
  world.null.system.dataWritable = false;
  world.engine = std::make_unique<engine::Engine>(world.null.platform());
  SaveManager* manager = MakeManager();
  ASSERT_NE(manager->gameData(), nullptr);
  // Being barred from writing does not stop the load: the whole record is there.
  EXPECT_EQ(*manager->gameData(), SampleGraph());
  EXPECT_FALSE(manager->SavesToDisk());
  manager->gameData()->AddItemCollected("A", 2, 1);
  manager->SaveData();
  manager->Flush();
  EXPECT_EQ(ReadBinaryFile(FileOf(dir)), before);
  // The same rule has to hold for preferences, which are stored in the same folder.
  engine::PlayerPrefs::SetInt("SFX_Volume", 1);
  // Shutting the engine down gives it the last chance to write the changed preference, so the
  // check has to come after it.
  world.engine.reset();
  EXPECT_FALSE(std::filesystem::exists(dir + "/preferences.json"));
}

TEST(SaveManager, WithoutADataFolderProgressLivesInMemoryOnly) {
  TestWorld world;  // no data folder: the path would be "/progress.dat"
  SaveManager* manager = MakeManager();
  EXPECT_EQ(manager->gameData(), nullptr);
  // Without a folder the manager must refuse to save instead of building a path from an empty one.
  EXPECT_FALSE(manager->SavesToDisk());
  manager->LoadData();
  manager->gameData()->AddItemCollected("A", 2, 1);
  manager->SaveData();
  manager->Flush();
  // The save and the flush have nowhere to write, and they must not disturb the record in memory.
  EXPECT_EQ(*manager->gameData()->GetLevelItems("A"), std::vector<int32_t>{1});
}
