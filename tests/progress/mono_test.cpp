// Against the runtime itself: Mono's binary formatter reads what we write and writes what we read,
// byte for byte. Skipped where Mono is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Scripts/Managers/Nrbf.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace progress_test;
namespace fs = std::filesystem;

namespace {

const std::string kSource = std::string(PEEKFIND_TEST_DATA) + "/../progress/mono/ProgressHelper.cs";

// The shell's own lookup decides, so the answer follows the PATH the test process inherits; exit
// status 0 means the tool was found.
bool OnPath(const char* tool) { return Shell(std::string("command -v ") + tool + " >/dev/null 2>&1") == 0; }

/// The helper, compiled once per version of its source; parallel test processes each build into
/// their own folder and the first to finish publishes its folder.
std::string Helper() {
  // Runs on the first call in a process and keeps its result. A failed compile is kept too, as an
  // empty string, which SetUp turns into a test failure.
  static std::string path = [] {
    const std::string source = ReadTextFile(kSource);
    const fs::path out = fs::path(PEEKFIND_TEST_OUT) / "mono";
    // The folder is named by a hash of the source text, so an edited helper is looked up in a new
    // folder instead of running the stale executable.
    const fs::path ready = out / std::to_string(std::hash<std::string>{}(source));
    // The assembly's name is the library name in its streams, so it must be the game's.
    if (!fs::exists(ready / "Assembly-CSharp.exe")) {
      const fs::path mine = out / ("build-" + std::to_string(getpid()));
      fs::create_directories(mine);
      if (Shell("mcs -nologo -out:" + (mine / "Assembly-CSharp.exe").string() + " " + kSource + " >&2") != 0)
        return std::string();
      std::error_code ec;
      // Renaming onto a folder that already has content fails. If another process published first,
      // ec is set, this build is deleted and the published one is used.
      fs::rename(mine, ready, ec);
      if (ec) fs::remove_all(mine, ec);
    }
    return "mono " + (ready / "Assembly-CSharp.exe").string();
  }();
  return path;
}

class Mono : public ::testing::Test {
 protected:
  void SetUp() override {
    // The helper needs both tools: mcs compiles it and mono runs it. Skipping in SetUp also keeps
    // the test body from running.
    if (!OnPath("mono") || !OnPath("mcs")) GTEST_SKIP() << "mono or mcs not installed (scripts/setup installs them)";
    ASSERT_FALSE(Helper().empty()) << "the C# helper does not compile";
    // The folder carries the test's name, so tests running side by side do not overwrite each
    // other's files.
    dir_ = testing_support::ScratchDir("progress/mono-" +
                                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  std::string dir_;
};

// Writes one line per entry as id|completed|objectives|items. A missing item list prints as "-"
// and an empty one as nothing, so Level("E0", false, 4, {}) gives "E0|0|4|". The helper takes this
// text in write mode and prints it in dump mode, so a change here must be made there too. The list
// itself must not be null.
std::string Lines(const GameData& data) {
  std::string text;
  for (const auto& l : *data.allLevelData) {
    text += (l.id ? *l.id : "null") + "|" + (l.wasCompleted ? "1" : "0") + "|" + std::to_string(l.objectivesCount) +
            "|";
    if (!l.itemObjective) text += "-";
    else
      for (size_t i = 0; i < l.itemObjective->size(); ++i)
        text += (i ? "," : "") + std::to_string((*l.itemObjective)[i]);
    text += "\n";
  }
  return text;
}

GameData EmptyLists() {
  GameData data;
  for (int i = 0; i < 3; ++i)
    data.allLevelData->push_back(Level("E" + std::to_string(i), false, 4, std::vector<int32_t>{}));
  data.allLevelData->push_back(Level("F", false, 4, std::vector<int32_t>{1}));
  return data;
}

}  // namespace

TEST_F(Mono, BothWritersProduceTheSameBytesAndEachReadsTheOther) {
  const struct {
    const char* name;
    GameData data;
  } cases[] = {{"fresh", GameData{}},
               {"sample", SampleGraph()},
               {"shared empty arrays", EmptyLists()},
               {"300 levels", LargeGraph(300)},
               {"600 levels: long null run", LargeGraph(600)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string lines = dir_ + "/lines.txt", theirs = dir_ + "/theirs.dat", ours = dir_ + "/ours.dat";
    // The graph reaches the helper as text, so the runtime builds and serializes its own objects
    // and theirs.dat owes nothing to our encoder.
    WriteBinaryFile(lines, [&] {
      std::string t = Lines(c.data);
      return std::vector<uint8_t>(t.begin(), t.end());
    }());
    ASSERT_EQ(Shell(Helper() + " write " + theirs + " < " + lines), 0);
    EXPECT_EQ(nrbf::Encode(c.data), ReadBinaryFile(theirs));

    GameData read;
    std::string error;
    ASSERT_TRUE(nrbf::ReadFile(theirs, read, &error)) << error;
    EXPECT_EQ(read, c.data);

    WriteBinaryFile(ours, nrbf::Encode(c.data));
    std::string dumped;
    // The runtime's view of our file can only be compared as text, so its dump is held against the
    // same Lines output.
    ASSERT_EQ(Shell(Helper() + " dump " + ours, &dumped), 0);
    EXPECT_EQ(dumped, Lines(c.data));
  }
}

TEST_F(Mono, TheRuntimeRewritesOurFilesUnchanged) {
  // Deserialized and serialized again by the runtime: the lists' capacities and counters we
  // wrote are the ones it keeps.
  const std::string ours = dir_ + "/ours.dat", again = dir_ + "/again.dat";
  GameData data = LargeGraph(40);
  // An entry with neither id nor item list puts nulls among the member values as well.
  data.allLevelData->push_back(Level(std::nullopt, true, 2, std::nullopt));
  WriteBinaryFile(ours, nrbf::Encode(data));
  ASSERT_EQ(Shell(Helper() + " rewrite " + ours + " " + again), 0);
  EXPECT_EQ(ReadBinaryFile(again), ReadBinaryFile(ours));
}

TEST_F(Mono, WeReadTheRuntimesSharedObjects) {
  const std::string shared = dir_ + "/shared.dat";
  ASSERT_EQ(Shell(Helper() + " shared " + shared), 0);
  // Ties the committed fixture to the runtime, because the codec tests read that file without
  // having Mono at hand.
  EXPECT_EQ(ReadBinaryFile(shared), ReadBinaryFile(std::string(PEEKFIND_TEST_DATA) + "/progress/shared-mono.dat"))
      << "the committed fixture is what the runtime writes";
  GameData data;
  std::string error;
  ASSERT_TRUE(nrbf::ReadFile(shared, data, &error)) << error;
  std::string dumped;
  ASSERT_EQ(Shell(Helper() + " dump " + shared, &dumped), 0);
  EXPECT_EQ(Lines(data), dumped);
}

// Strings: what the runtime's reader decodes, ours takes, and nothing else.
TEST_F(Mono, ItsVerdictOnEveryStringIsOurs) {
  for (const Utf8Case& c : Utf8Cases()) {
    SCOPED_TRACE(c.name);
    GameData data;
    data.allLevelData->push_back(Level(c.bytes + "_1_Classic", true, 3, std::vector<int32_t>{2, 0, 1}));
    const std::string file = dir_ + "/id.dat";
    WriteBinaryFile(file, nrbf::Encode(data));
    std::string dumped;
    // A nonzero exit counts as a refusal. The error text is dropped because refusal is an expected
    // outcome for some cases.
    const bool theyRead = Shell(Helper() + " dump " + file + " 2>/dev/null", &dumped) == 0;
    EXPECT_EQ(theyRead, c.runtimeReads) << "the table's verdict is not the runtime's";
    GameData read;
    // Compared with what the runtime just did, not with the table, so the two readers are matched
    // directly even if a table entry is wrong.
    EXPECT_EQ(nrbf::ReadFile(file, read), theyRead);
    if (theyRead) {
      EXPECT_EQ(Lines(read), dumped);
    }
  }
}
