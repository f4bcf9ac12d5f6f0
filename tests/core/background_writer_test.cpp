// Saves written off the frame: what is on disk after Flush, the order of writes to one file, a
// failure told rather than lost, and a writer that ends with writes still queued.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/BackgroundWriter.h"
#include "engine/core/Files.h"
#include "tests/support/TestWorld.h"

using engine::files::BackgroundWriter;

namespace {
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string Text(const std::string& path) { return engine::files::ReadText(path).value_or("<none>"); }
}  // namespace

TEST(BackgroundWriter, TheLastWriteToAFileWinsAndEveryFileIsWritten) {
  const std::string dir = testing_support::ScratchDir("background_writer/order");
  BackgroundWriter w;
  for (int i = 0; i <= 200; ++i) {
    w.Write(dir + "/a.dat", Bytes("a" + std::to_string(i)));
    if (i % 50 == 0) w.Write(dir + "/b" + std::to_string(i) + ".dat", Bytes("b"));
  }
  w.Flush();
  EXPECT_EQ(Text(dir + "/a.dat"), "a200");
  for (int i = 0; i <= 200; i += 50) EXPECT_EQ(Text(dir + "/b" + std::to_string(i) + ".dat"), "b") << i;
  EXPECT_TRUE(w.TakeErrors().empty());
  // Only whole files: no temporary file is left beside them.
  for (const auto& e : std::filesystem::directory_iterator(dir)) EXPECT_EQ(e.path().extension(), ".dat") << e.path();
}

TEST(BackgroundWriter, AFailureIsToldOnceAndTheNextWriteStillLands) {
  const std::string dir = testing_support::ScratchDir("background_writer/failure");
  std::filesystem::create_directories(dir + "/blocked.dat");  // a folder where the file should go
  BackgroundWriter w;
  w.Write(dir + "/blocked.dat", Bytes("x"));
  w.Write(dir + "/good.dat", Bytes("y"));
  w.Flush();
  std::vector<std::string> errors = w.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("blocked.dat"), std::string::npos) << errors[0];
  EXPECT_TRUE(w.TakeErrors().empty());
  EXPECT_EQ(Text(dir + "/good.dat"), "y");
}

TEST(BackgroundWriter, AWriterThatEndsFinishesWhatWasQueued) {
  const std::string dir = testing_support::ScratchDir("background_writer/end");
  {
    BackgroundWriter w;
    for (int i = 0; i < 20; ++i) w.Write(dir + "/f" + std::to_string(i) + ".dat", Bytes(std::to_string(i)));
  }
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Text(dir + "/f" + std::to_string(i) + ".dat"), std::to_string(i));
}

TEST(BackgroundWriter, WritingOnTheCallersThreadLandsBeforeWriteReturnsAndIsObserved) {
  const std::string dir = testing_support::ScratchDir("background_writer/inline");
  std::vector<std::pair<std::string, std::thread::id>> seen;
  engine::files::OnFileChanged([&](const std::string& path) { seen.emplace_back(path, std::this_thread::get_id()); });
  BackgroundWriter w;
  w.WriteOnCallersThread(true);
  w.Write(dir + "/a.dat", Bytes("now"));
  EXPECT_EQ(Text(dir + "/a.dat"), "now");  // no Flush: nothing was queued
  std::filesystem::create_directories(dir + "/blocked.dat");
  w.Write(dir + "/blocked.dat", Bytes("x"));
  ASSERT_EQ(w.TakeErrors().size(), 1u);
  const std::string aside = engine::files::MoveAside(dir + "/a.dat");
  engine::files::OnFileChanged(nullptr);
  // The replaced file and the one moved aside, each told once, on this thread; not the failure.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, dir + "/a.dat");
  EXPECT_EQ(seen[1].first, aside);
  for (const auto& s : seen) EXPECT_EQ(s.second, std::this_thread::get_id());
}
