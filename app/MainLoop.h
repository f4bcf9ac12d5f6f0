#pragma once
// Who runs the frames. On the desktop the game loops by itself; in the browser the page's own
// frame callback runs each one (web/MainLoopBrowser.cpp takes this file's place there).
#include <functional>

namespace app {

/// Runs frame() until it returns false, then done(); returns done()'s exit code. In the browser it
/// returns at once and the program ends with done()'s code once the last frame has run.
int RunMainLoop(std::function<bool()> frame, std::function<int()> done);

}  // namespace app
