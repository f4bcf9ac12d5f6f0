// The browser's frame loop: the page calls back once a frame (at the screen's rate), so the game
// never blocks the page and needs no ASYNCIFY.
#include <emscripten.h>

#include <utility>

#include "app/MainLoop.h"

namespace app {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<int()> done;
};

void Step(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  int code = loop->done();
  delete loop;
  emscripten_force_exit(code);
}

}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> done) {
  emscripten_set_main_loop_arg(Step, new Loop{std::move(frame), std::move(done)}, 0, false);
  return 0;
}

}  // namespace app
