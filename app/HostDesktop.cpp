#include "app/Host.h"

#include <filesystem>

namespace app {

// By value, as the browser's loop keeps them beyond the call.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
int RunMainLoop(std::function<bool()> frame, std::function<int()> done) {
  while (frame()) {
  }
  return done();
}

// Saves go to the disk from the writer's own thread; every voice is on the disk from the start.
void PrepareHost() {}
void HostGameReady() {}

bool HostPlacesWindow() { return true; }

// The desktop's opener is handed the file itself (the system escapes the path).
std::string ContentPagesBase(const std::string& contentDir) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(contentDir, ec);
  if (ec) folder = contentDir;
  return "file://" + (folder.lexically_normal() / "pages").string() + "/";
}

}  // namespace app
