#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace testing_support {

std::string ScratchDir(const std::string& name) {
  // ctest runs every test in its own process, many at once: each test gets its own folder.
  std::filesystem::path p = std::filesystem::path(PEEKFIND_TEST_OUT) / name;
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    p /= std::string(info->test_suite_name()) + "." + info->name();
  std::error_code ec;
  std::filesystem::remove_all(p, ec);
  std::filesystem::create_directories(p, ec);
  return p.string();
}

}  // namespace testing_support
