#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

namespace {
std::optional<app::Options> Parse(std::vector<std::string> args, int& code) {
  args.insert(args.begin(), "peekfind");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStderr();
  auto o = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), code);
  testing::internal::GetCapturedStderr();
  return o;
}
}  // namespace

TEST(Options, GoodValuesParse) {
  int code = -1;
  auto o = Parse({"--headless", "--seconds", "2", "--screenshot", "a.png@1", "--screenshot", "dir/b@c.png@0.5",
                  "--window", "800x600", "--fixed-dt", "0.02", "--lang", "pt-BR", "--autoplay-finds", "3",
                  "--level", "Torvex_Farm_Classic"},
                 code);
  ASSERT_TRUE(o);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->screenshots.size(), 2u);
  EXPECT_EQ(o->screenshots[1].file, "dir/b@c.png");
  EXPECT_DOUBLE_EQ(o->screenshots[1].seconds, 0.5);
  EXPECT_EQ(o->width, 800);
  EXPECT_TRUE(o->autoplay);
  EXPECT_EQ(o->autoplayFinds, 3);
  EXPECT_EQ(o->lang, "pt-BR");
}

TEST(Options, BadValuesExitWithCodeTwo) {
  const std::vector<std::vector<std::string>> bad = {
      {"--window", "big"},          {"--window", "10x10"},         {"--window", "1280x"},
      {"--fixed-dt", "0"},          {"--fixed-dt", "-1"},          {"--fixed-dt", "nan"},
      {"--seconds", "-3"},          {"--seconds", "soon"},         {"--screenshot", "out.png"},
      {"--screenshot", "@2"},       {"--screenshot", "x.png@-1"},  {"--screenshot", "x.png@1s"},
      {"--autoplay-finds", "-2"},   {"--lang", "english please"},  {"--content", "/no/such/folder"},
      {"--no-such-flag"},           {"--headless", "--fullscreen"}};
  for (const auto& args : bad) {
    int code = -1;
    EXPECT_FALSE(Parse(args, code)) << args[0];
    EXPECT_EQ(code, 2) << args[0];
  }
}

TEST(Options, PercentileIsNearestRank) {
  EXPECT_DOUBLE_EQ(app::Percentile({}, 99), 0);
  std::vector<double> v;
  for (int i = 1; i <= 100; ++i) v.push_back(i);
  EXPECT_DOUBLE_EQ(app::Percentile(v, 99), 99);
  EXPECT_DOUBLE_EQ(app::Percentile({5, 1, 3}, 50), 3);
}
