// The file layer under the progress and preference files: what a read takes and refuses, and
// what a write replaces, with hostile things at the path and several writers at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "engine/core/Files.h"
#include "tests/progress/Bounds.h"
#include "tests/progress/ProgressTestSupport.h"
#include "tests/progress/UserSwitch.h"
#include "tests/support/TestWorld.h"

using namespace progress_test;
using engine::files::ReadRegularFile;
using engine::files::ReadStatus;
using testing_support::ScratchDir;
namespace fs = std::filesystem;
namespace files = engine::files;

namespace {

std::string Text(const std::string& path) { return ReadTextFile(path); }
void Put(const std::string& path, const std::string& text) { WriteBinaryFile(path, {text.begin(), text.end()}); }

}  // namespace

// The links plain and nowhere are relative and resolve from the scratch folder, so link reads
// plain and dangling finds nothing. A missing target counts as Missing, while something present of
// another kind is NotAFile.
TEST(Files, AReadTakesOnlyARegularFileWithinItsLimit) {
  const std::string dir = ScratchDir("progress/files-read");
  Put(dir + "/plain", "hello");
  fs::create_directories(dir + "/folder");
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir + "/zero");
  fs::create_symlink("plain", dir + "/link");
  fs::create_symlink("nowhere", dir + "/dangling");
  {
    // Sparse: 17 MB long, nothing on disk.
    int fd = ::open((dir + "/huge").c_str(), O_WRONLY | O_CREAT, 0644);
    // One megabyte over the 16 MB default limit, and within the 32 MB passed at the end.
    ASSERT_EQ(::ftruncate(fd, 17 << 20), 0);
    ::close(fd);
  }
  // A read that waits on the FIFO (for a writer that never comes) or reads the device to its end
  // (there is none) must not take the machine with it.
  Watchdog watchdog;
  // Destroyed before the watchdog, so the address-space limit is put back while the alarm is still
  // set.
  MemoryCap memory;
  const struct {
    const char* name;
    ReadStatus status;
    const char* says;
  } cases[] = {
      {"plain", ReadStatus::Ok, ""},
      {"link", ReadStatus::Ok, ""},
      {"missing", ReadStatus::Missing, "No such file"},
      {"dangling", ReadStatus::Missing, "No such file"},
      {"folder", ReadStatus::NotAFile, "is a folder, not a file"},
      {"fifo", ReadStatus::NotAFile, "is a FIFO, not a file"},
      {"zero", ReadStatus::NotAFile, "is a character device, not a file"},
      {"huge", ReadStatus::TooLarge, "is larger than 16 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name;
    files::ReadResult r = ReadRegularFile(path);
    EXPECT_EQ(r.status, c.status) << r.error;
    if (c.status == ReadStatus::Ok) {
      EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), "hello");
      continue;
    }
    // The message has to name the path that was asked for, so a refusal through a link names the
    // link.
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    // The plain readers (content uses them) refuse the same way, without throwing.
    std::string error;
    EXPECT_FALSE(files::ReadBytes(path, &error));
    EXPECT_EQ(error, r.error);
  }
  // The limit itself is allowed: the five bytes of hello pass with 5 and fail with 4.
  EXPECT_EQ(ReadRegularFile(dir + "/plain", 4).status, ReadStatus::TooLarge);
  EXPECT_EQ(ReadRegularFile(dir + "/plain", 5).status, ReadStatus::Ok);
  EXPECT_EQ(ReadRegularFile(dir + "/huge", 32 << 20).bytes.size(), size_t{17} << 20);
}

TEST(Files, AFileThisProcessMayNotOpenIsDeniedNotMissing) {
  const std::string dir = ScratchDir("progress/files-denied");
  Put(dir + "/secret", "kept");
  ::chmod((dir + "/secret").c_str(), 0);
  // Comes after the setup, so the file is made by the user who runs the tests. Mode 0 then shuts
  // out either reader: the owner when nothing is switched, another user when root is.
  UserSwitch other;  // root reads everything: the test reads as another user then
  files::ReadResult r = ReadRegularFile(dir + "/secret");
  EXPECT_EQ(r.status, ReadStatus::Denied) << r.error;
  EXPECT_NE(r.error.find(dir + "/secret"), std::string::npos);
  EXPECT_NE(r.error.find("Permission denied"), std::string::npos) << r.error;
}

TEST(Files, AWriteGoesThroughSymbolicLinksAndKeepsPermissions) {
  const std::string dir = ScratchDir("progress/files-links");
  fs::create_directories(dir + "/real");
  Put(dir + "/real/progress.dat", "old");
  ::chmod((dir + "/real/progress.dat").c_str(), 0600);
  fs::create_directories(dir + "/data");
  fs::create_symlink("../real/progress.dat", dir + "/data/hop");      // relative, from the link's folder
  fs::create_symlink(dir + "/data/hop", dir + "/data/progress.dat");  // a chain of two
  fs::create_symlink("../real/fresh.dat", dir + "/data/fresh.dat");   // to a file not made yet

  // The path leads through progress.dat and hop to real/progress.dat. A rename onto the path
  // itself would put a regular file in place of the link, which the two is_symlink checks would
  // catch.
  ASSERT_TRUE(files::WriteAtomic(dir + "/data/progress.dat", std::string("new")));
  EXPECT_TRUE(fs::is_symlink(dir + "/data/progress.dat"));
  EXPECT_TRUE(fs::is_symlink(dir + "/data/hop"));
  EXPECT_EQ(Text(dir + "/real/progress.dat"), "new");
  // The 0600 set above has to survive even if the contents arrive in a new file, whose mode would
  // depend on the umask.
  EXPECT_EQ(fs::status(dir + "/real/progress.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // The link dangles at this point: the write has to create its target in real and leave the link
  // standing.
  ASSERT_TRUE(files::WriteAtomic(dir + "/data/fresh.dat", std::string("first")));
  EXPECT_TRUE(fs::is_symlink(dir + "/data/fresh.dat"));
  EXPECT_EQ(Text(dir + "/real/fresh.dat"), "first");
  for (const auto& e : fs::directory_iterator(dir + "/real"))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// One target is a FIFO reached through a link, the other a folder named directly. A refusal must
// leave everything as it was, so link, FIFO and folder are all looked for again afterwards.
TEST(Files, AWriteNeverReplacesWhatIsNotARegularFile) {
  const std::string dir = ScratchDir("progress/files-special");
  ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
  fs::create_symlink(dir + "/fifo", dir + "/progress.dat");
  fs::create_directories(dir + "/folder.dat");
  for (const char* name : {"progress.dat", "folder.dat"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(files::WriteAtomic(dir + "/" + name, std::string("x"), &error));
    EXPECT_NE(error.find("not a file"), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_symlink(dir + "/progress.dat"));
  EXPECT_TRUE(fs::is_fifo(dir + "/fifo"));
  EXPECT_TRUE(fs::is_directory(dir + "/folder.dat"));
}

// Two writers of one file at once (two games, or a game and a tool): every write succeeds, and a
// reader only ever sees one whole version.
TEST(Files, WritersOfOneFileAtOnceNeverMixTheirCopies) {
  const std::string dir = ScratchDir("progress/files-writers");
  const std::string path = dir + "/progress.dat";
  constexpr int kWriters = 3, kWrites = 300;
  constexpr size_t kSize = 64 << 10;
  // One letter per writer fills the first 65536 bytes, so a second letter there gives a mixed copy
  // away: writer 1 at n = 7 gives that many b's and then 7.
  auto version = [](int writer, int n) {
    return std::string(kSize, static_cast<char>('a' + writer)) + std::to_string(n);
  };
  // Gives the reader a whole version from the start, since a read that finds no file counts as
  // mixed.
  ASSERT_TRUE(files::WriteAtomic(path, version(0, -1)));
  std::atomic<int> failedWrites{0}, running{kWriters};
  std::vector<std::thread> writers;
  writers.reserve(kWriters);
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&, w] {
      for (int n = 0; n < kWrites; ++n)
        if (!files::WriteAtomic(path, version(w, n))) ++failedWrites;
      --running;
    });
  int reads = 0, mixed = 0;
  // Goes on for at least 100 reads, even if the writers finish first.
  while (running > 0 || reads < 100) {
    auto text = files::ReadText(path);
    ++reads;
    // In a whole version the first character unlike the opening one is the start of the number, at
    // index 65536; anything earlier is another writer's letter. The size is tested first, so an
    // empty text is never indexed.
    if (!text || text->size() < kSize || text->find_first_not_of((*text)[0]) < kSize) ++mixed;
  }
  for (auto& t : writers) t.join();
  EXPECT_EQ(failedWrites, 0);
  EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename(), "progress.dat");
}

TEST(Files, LeftoversOfInterruptedWritesOfOtherProcessesAreRemoved) {
  const std::string dir = ScratchDir("progress/files-leftovers");
  const std::string path = dir + "/progress.dat";
  // Carries this process's id, so it stands for a write still under way here and has to stay.
  const std::string mine = path + ".tmp-" + std::to_string(::getpid()) + "-7";
  for (const std::string& p : {path, path + ".tmp", path + ".tmp-1-1", mine, dir + "/other.dat.tmp-1-1"}) Put(p, "x");
  files::RemoveStaleTemporaries(path);
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().string());
  // Only .tmp and .tmp-1-1 of this path go; the temporary of other.dat belongs to another file.
  EXPECT_EQ(left, (std::set<std::string>{path, mine, dir + "/other.dat.tmp-1-1"}));
}

TEST(Files, AFolderIsHeldByOneHolderAtATime) {
  const std::string dir = ScratchDir("progress/files-lock");
  files::FolderLock::Result result;
  std::string error;
  auto first = files::FolderLock::TryAcquire(dir, result, &error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(result, files::FolderLock::Result::Held);
  // The second attempt comes from the same process, so the lock has to hold between two holders
  // there too, and the message names this process's own id.
  EXPECT_FALSE(files::FolderLock::TryAcquire(dir, result, &error));
  EXPECT_EQ(result, files::FolderLock::Result::HeldByOther);
  EXPECT_NE(error.find("another game (process " + std::to_string(::getpid()) + ")"), std::string::npos) << error;
  first.reset();
  EXPECT_TRUE(files::FolderLock::TryAcquire(dir, result, &error));
}
