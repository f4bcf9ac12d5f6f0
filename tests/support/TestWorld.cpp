#include "tests/support/TestWorld.h"

#include <filesystem>

namespace testing_support {

std::string ScratchDir(const std::string& name) {
  std::filesystem::path p = std::filesystem::path(PEEKFIND_TEST_OUT) / name;
  std::error_code ec;
  std::filesystem::remove_all(p, ec);
  std::filesystem::create_directories(p, ec);
  return p.string();
}

}  // namespace testing_support
