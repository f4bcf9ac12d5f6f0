// peekfind-progress as a player's support person would use it: dump, edit, write back, time.
#include <gtest/gtest.h>

#include <filesystem>

#include "Scripts/Managers/Nrbf.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace progress_test;

namespace {

// Runs the built command line tool through a shell and checks its exit status, its output and the
// files it leaves. A sample save and its text form are compared in both directions, so dump and
// write must agree byte for byte. Failing commands must exit with 1 and a message, and bench must
// print two positive times.
std::string Tool() {
  // With PEEKFIND_TEST_OUT as /b/tests this gives /b/bin/peekfind-progress; a trailing slash would
  // make it /b/tests/bin instead.
  return (std::filesystem::path(PEEKFIND_TEST_OUT).parent_path() / "bin" / "peekfind-progress").string();
}
const std::string kData = std::string(PEEKFIND_TEST_DATA) + "/progress/";

}  // namespace

TEST(ProgressTool, DumpAndWriteAreInverse) {
  ASSERT_TRUE(std::filesystem::exists(Tool())) << "build the peekfind-progress target first";
  const std::string dir = testing_support::ScratchDir("progress/tool");
  std::string out;
  ASSERT_EQ(Shell(Tool() + " dump " + kData + "sample-mono.dat", &out), 0);
  EXPECT_EQ(out, ReadTextFile(kData + "sample.txt"));

  // Written as the game writes it: the runtime's own bytes for the same lines.
  ASSERT_EQ(Shell(Tool() + " write " + dir + "/p.dat < " + kData + "sample.txt"), 0);
  EXPECT_EQ(ReadBinaryFile(dir + "/p.dat"), ReadBinaryFile(kData + "sample-mono.dat"));

  // No input lines is valid: it must still write a file that dump can read back as nothing.
  ASSERT_EQ(Shell("printf '' | " + Tool() + " write " + dir + "/empty.dat"), 0);
  ASSERT_EQ(Shell(Tool() + " dump " + dir + "/empty.dat", &out), 0);
  EXPECT_EQ(out, "");
}

TEST(ProgressTool, BadInputFailsWithAMessageAndLeavesFilesAlone) {
  const std::string dir = testing_support::ScratchDir("progress/toolbad");
  WriteBinaryFile(dir + "/bad.dat", {0, 1, 0, 0});
  WriteBinaryFile(dir + "/keep.dat", nrbf::Encode(SampleGraph()));
  const struct {
    std::string command;
    const char* message;
  } cases[] = {
      {"dump " + dir + "/bad.dat", "cannot read"},
      {"dump " + dir + "/missing.dat", "cannot read"},
      {"write " + dir + "/keep.dat <<< 'A|2|3|'", "line 1: wasCompleted must be 0 or 1"},
      {"write " + dir + "/keep.dat <<< $'A|1|3|1\\nB|0|x|'", "line 2: objectivesCount 'x'"},
      {"write " + dir + "/keep.dat <<< 'A|0|3|1,,2'", "item '' is not"},
      {"write " + dir + "/keep.dat <<< 'A|0|3'", "line 1: expected id|wasCompleted"},
      {"bench " + dir + "/bad.dat 3", "cannot read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::string err;
    // The here-strings and $'...' need bash, hence the inner shell. The order of redirections
    // matters: stderr joins the captured stream before stdout is discarded, so err holds only the
    // messages.
    EXPECT_EQ(Shell("bash -c \"" + Tool() + " " + c.command + "\" 2>&1 >/dev/null", &err), 1);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  // Checked after every case, so a write that fails even at its second line must not have touched
  // the existing file.
  EXPECT_EQ(ReadBinaryFile(dir + "/keep.dat"), nrbf::Encode(SampleGraph()));
}

TEST(ProgressTool, BenchPrintsMeanMicrosecondsOfWritesAndReads) {
  std::string out;
  ASSERT_EQ(Shell(Tool() + " bench " + kData + "sample-mono.dat 20", &out), 0);
  double writeUs = -1, readUs = -1;
  // sscanf returns 2 only if both labels matched in this order, each with a number.
  ASSERT_EQ(sscanf(out.c_str(), "write_us %lf\nread_us %lf\n", &writeUs, &readUs), 2) << out;
  EXPECT_GT(writeUs, 0);
  EXPECT_GT(readUs, 0);
}
