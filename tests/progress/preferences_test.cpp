// The preferences file: a bad value costs its own key, and what cannot be read is left alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "tests/progress/Bounds.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/progress/UserSwitch.h"
#include "tests/support/TestWorld.h"

using namespace progress_test;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using testing_support::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Stores the characters as they are, with no terminator or newline added, so a test can compare
// the file's text exactly.
void Put(const std::string& path, const std::string& text) { WriteBinaryFile(path, {text.begin(), text.end()}); }

}  // namespace

TEST(Preferences, AValueOfTheWrongTypeResetsOnlyItsOwnKey) {
  const std::string dir = ScratchDir("progress/prefs-keys");
  const std::string path = dir + "/preferences.json";
  // The numbers are chosen at the limits: 99999999999 and -3000000000 do not fit 32 bits,
  // 18446744073709551615 is the largest unsigned 64-bit value, 2019.5 is not whole, and 1e300 is
  // beyond a float.
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"int", "bornYear", "\"2019\""},     {"int", "bornYear", "2019.5"},
      {"int", "bornYear", "true"},         {"int", "bornYear", "null"},
      {"int", "bornYear", "[2019]"},       {"int", "bornYear", "99999999999"},
      {"int", "bornYear", "-3000000000"},  {"int", "bornYear", "18446744073709551615"},
      {"float", "volume", "\"loud\""},     {"float", "volume", "1e300"},
      {"float", "volume", "{}"},           {"string", "publisherHost", "5"},
      {"string", "publisherHost", "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " " + c.key + " = " + c.value);
    // Each section starts with a good key, so damage to a neighbour in the same section or in
    // another one would show.
    std::string ints = R"("GameplayTutorialComplete": 1, "currentLanguageIndex": 7)";
    std::string floats = R"("gain": 0.25)";
    std::string strings = R"("name": "Ana")";
    // Begins with a comma because it is appended to a section that already has a key, as in: ,
    // "bornYear": true.
    std::string bad = std::string(", \"") + c.key + "\": " + c.value;
    (std::string(c.section) == "int" ? ints : std::string(c.section) == "float" ? floats : strings) += bad;
    Put(path, "{\"version\": 1, \"int\": {" + ints + "}, \"float\": {" + floats + "}, \"string\": {" + strings + "}}");
    // The capture must exist before the store, which reads the file and warns in its constructor.
    LogCapture log;
    PreferenceStore p(path);
    EXPECT_EQ(p.GetInt("GameplayTutorialComplete"), 1);
    EXPECT_EQ(p.GetInt("currentLanguageIndex", -1), 7);
    EXPECT_FLOAT_EQ(p.GetFloat("gain"), 0.25f);
    EXPECT_EQ(p.GetString("name"), "Ana");
    EXPECT_FALSE(p.HasKey(c.key));
    EXPECT_TRUE(log.Contains(path, LogLevel::Warning));
    EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\"", LogLevel::Warning));
    EXPECT_FALSE(fs::exists(path + ".unreadable")) << "the file as a whole is good";
    ASSERT_TRUE(p.Flush());  // written again without the bad value
    // A second store reads the file just written, which shows that the good keys were saved and
    // the bad one was not.
    PreferenceStore again(path);
    EXPECT_EQ(again.GetInt("currentLanguageIndex", -1), 7);
    EXPECT_FALSE(again.HasKey(c.key));
  }
  // A whole section of the wrong shape costs that section.
  Put(path, R"({"int": [1, 2], "float": {"gain": 0.5}, "string": {"name": "Ana"}})");
  PreferenceStore p(path);
  // Here "int" is an array instead of an object; the other two sections must still load.
  EXPECT_FLOAT_EQ(p.GetFloat("gain"), 0.5f);
  EXPECT_EQ(p.GetString("name"), "Ana");
}

// What is there but cannot be read as a settings file is left where it is; the game gets the
// defaults, and the store saves nothing over it.
TEST(Preferences, WhatCannotBeOpenedIsLeftAsItIs) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"no permission",
       [](const std::string& path) {
         Put(path, R"({"int": {"k": 1}})");
         ::chmod(path.c_str(), 0);
       }},
      {"a folder", [](const std::string& path) { fs::create_directories(path); }},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"a link to a device", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = ScratchDir(std::string("progress/prefs-kept-") + c.name) + "/preferences.json";
    c.make(path);
    // symlink_status looks at the link itself and opens nothing, so a link that was replaced by a
    // plain file would show up as a changed type.
    const auto before = fs::symlink_status(path).type();
    LogCapture log;
    // Optional, so that the store can be built inside the guarded block and still be used after
    // it.
    std::optional<PreferenceStore> p;
    {
      // Opening a FIFO can wait without end and /dev/zero has no end, so the load runs under
      // limits. The user is switched because root may open a file whatever its mode. All three end
      // with the block, before the checks.
      Watchdog watchdog;
      MemoryCap memory;
      UserSwitch other;
      p.emplace(path);
    }
    EXPECT_EQ(p->GetInt("k", -1), -1);
    EXPECT_FALSE(p->writable());
    EXPECT_TRUE(log.Contains(path, LogLevel::Warning));
    p->SetInt("k", 2);
    // Flush reports success although nothing is written: a store that may not save treats that as
    // normal, not as an error.
    EXPECT_TRUE(p->Flush());
    EXPECT_EQ(fs::symlink_status(path).type(), before);
    EXPECT_FALSE(fs::exists(path + ".unreadable"));
  }
}

TEST(Preferences, AFileTooLargeIsSetAsideUnread) {
  const std::string path = ScratchDir("progress/prefs-huge") + "/preferences.json";
  {
    std::ofstream f(path, std::ios::binary);
    // Seeking to the limit and writing one byte gives a file of kMaxFileBytes + 1, the smallest
    // one that is too large, without writing the megabytes before it.
    f.seekp(static_cast<std::streamoff>(PreferenceStore::kMaxFileBytes));
    f.put('}');
  }
  LogCapture log;
  PreferenceStore p(path);
  EXPECT_TRUE(log.Contains("is larger than 16 MB", LogLevel::Warning));
  // The unchanged size shows that the file was moved as a whole.
  EXPECT_EQ(fs::file_size(path + ".unreadable"), PreferenceStore::kMaxFileBytes + 1);
  p.SetInt("k", 1);
  ASSERT_TRUE(p.Flush());
  // With the large file out of the way, the path is free again and new settings are saved
  // normally.
  EXPECT_EQ(PreferenceStore(path).GetInt("k"), 1);
}

TEST(Preferences, AStoreThatMayNotWriteReadsButNeverWrites) {
  const std::string path = ScratchDir("progress/prefs-held") + "/preferences.json";
  Put(path, R"({"int": {"k": 1}})");
  PreferenceStore p(path, false);
  EXPECT_EQ(p.GetInt("k"), 1);
  p.SetInt("k", 2);
  EXPECT_TRUE(p.Flush());
  // The text is compared exactly, so even a rewrite with the same values but other spacing would
  // be noticed.
  EXPECT_EQ(ReadTextFile(path), R"({"int": {"k": 1}})");
}
