#include "app/MainLoop.h"

namespace app {

// By value, as the browser's loop keeps them beyond the call.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
int RunMainLoop(std::function<bool()> frame, std::function<int()> done) {
  while (frame()) {
  }
  return done();
}

}  // namespace app
