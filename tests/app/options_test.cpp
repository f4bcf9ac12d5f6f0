/*
 * These tests feed the command-line parser argument lists and check the options, the exit code and
 * what it prints to stderr. Most go through Parse, which builds an argv and discards the messages;
 * the test that needs the message text makes the call itself. A separate test pins down the
 * percentile calculation.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

namespace {
// args is taken by value because argv needs writable char pointers; they point into these strings,
// which live until the call is over. The program name goes in front, as a real argv has it.
std::optional<app::Options> Parse(std::vector<std::string> args, int& code) {
  args.insert(args.begin(), "peekfind");
  std::vector<char*> argv;
  argv.reserve(args.size());
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStderr();
  auto o = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), code);
  testing::internal::GetCapturedStderr();
  return o;
}
}  // namespace

TEST(Options, GoodValuesParse) {
  // -1 is neither success nor the error code, so a parser that forgets to set the code fails the
  // check.
  int code = -1;
  auto o = Parse(
      {"--headless", "--seconds", "2", "--screenshot", "a.png@1", "--screenshot", "dir/b@c.png@0.5", "--window",
       "800x600", "--fixed-dt", "0.02", "--lang", "pt-BR", "--autoplay-finds", "3", "--level", "Torvex_Farm_Classic"},
      code);
  ASSERT_TRUE(o);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->screenshots.size(), 2u);
  EXPECT_EQ(o->screenshots[1].file, "dir/b@c.png");
  EXPECT_DOUBLE_EQ(o->screenshots[1].seconds, 0.5);
  EXPECT_EQ(o->width, 800);
  // The list has no separate autoplay flag; giving a number of finds turns it on.
  EXPECT_TRUE(o->autoplay);
  EXPECT_EQ(o->autoplayFinds, 3);
  EXPECT_EQ(o->lang, "pt-BR");
}

TEST(Options, BadValuesExitWithCodeTwo) {
  // Each row breaks one rule: malformed text, a value out of range, a missing part, an unknown
  // flag or, in the last row, two flags that exclude each other.
  const std::vector<std::vector<std::string>> bad = {
      {"--window", "big"},        {"--window", "10x10"},         {"--window", "1280x"},
      {"--fixed-dt", "0"},        {"--fixed-dt", "-1"},          {"--fixed-dt", "nan"},
      {"--seconds", "-3"},        {"--seconds", "soon"},         {"--screenshot", "out.png"},
      {"--screenshot", "@2"},     {"--screenshot", "x.png@-1"},  {"--screenshot", "x.png@1s"},
      {"--autoplay-finds", "-2"}, {"--lang", "english please"},  {"--content", "/no/such/folder"},
      {"--no-such-flag"},         {"--headless", "--fullscreen"}};
  for (const auto& args : bad) {
    int code = -1;
    EXPECT_FALSE(Parse(args, code)) << args[0];
    EXPECT_EQ(code, 2) << args[0];
  }
}

// Values that parse but make no run: an empty value (which would quietly mean the default, such as
// the real per-user data folder), a frame time too short for a run ever to end, a data folder that
// is a file.
TEST(Options, ValuesThatMakeNoRunExitWithCodeTwoAndNameTheOption) {
  std::filesystem::create_directories(PEEKFIND_TEST_OUT);  // a fresh build has none yet
  const std::string file = std::string(PEEKFIND_TEST_OUT) + "/options-a-file";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (f) std::fclose(f);
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
  // 1e999 exceeds the range of a double, so it covers overflow where "inf" covers infinity written
  // out. The frame time 0.0001 is refused here while 0.001 is accepted below, which puts the limit
  // between them.
  const std::vector<std::vector<std::string>> bad = {
      {"--data-dir", ""},       {"--content", ""},         {"--level", ""},      {"--seconds", ""},
      {"--autoplay-finds", ""}, {"--autoplay-levels", ""}, {"--fixed-dt", ""},   {"--lang", ""},
      {"--window", ""},         {"--screenshot", ""},      {"--seed", ""},       {"--fixed-dt", "1e-300"},
      {"--fixed-dt", "1e-9"},   {"--fixed-dt", "0.0001"},  {"--seconds", "inf"}, {"--data-dir", file},
      {"--seconds", "1e999"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0] + " '" + args[1] + "'");
    std::vector<std::string> argv = {"peekfind"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    raw.reserve(argv.size());
    for (auto& a : argv) raw.push_back(a.data());
    int code = -1;
    testing::internal::CaptureStderr();
    auto o = app::ParseOptions(static_cast<int>(raw.size()), raw.data(), code);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(o);
    EXPECT_EQ(code, 2);
    // The message must contain the option's name, so the user can tell which argument to correct.
    EXPECT_NE(said.find(args[0]), std::string::npos) << said;
  }
  // The shortest frame time taken still ends a run of the longest headless default in bounded frames.
  int code = -1;
  EXPECT_TRUE(Parse({"--fixed-dt", "0.001"}, code));
  EXPECT_TRUE(Parse({"--seconds", "0"}, code));
}

// Nearest rank picks an existing value without interpolating: for 99 of 100 values it is the 99th,
// and for 50 of three it is rank 2 after sorting 1, 3, 5. The unsorted input shows that callers
// need not sort, and an empty list gives 0.
TEST(Options, PercentileIsNearestRank) {
  EXPECT_DOUBLE_EQ(app::Percentile({}, 99), 0);
  std::vector<double> v;
  for (int i = 1; i <= 100; ++i) v.push_back(i);
  EXPECT_DOUBLE_EQ(app::Percentile(v, 99), 99);
  EXPECT_DOUBLE_EQ(app::Percentile({5, 1, 3}, 50), 3);
}
