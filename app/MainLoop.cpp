#include "app/MainLoop.h"

namespace app {

int RunMainLoop(std::function<bool()> frame, std::function<int()> done) {
  while (frame()) {
  }
  return done();
}

}  // namespace app
