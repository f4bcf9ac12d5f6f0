#pragma once
// What differs between the game as a desktop program and as a page in a browser: who runs the
// frames, how saves reach lasting storage, where the pages shipped with the content open from, and
// what a change of language fetches. app/HostDesktop.cpp is the desktop's; web/HostBrowser.cpp
// takes its place in the browser build.
#include <functional>
#include <string>

namespace app {

/// Runs frame() until it returns false, then done(); returns done()'s exit code. In the browser it
/// returns at once and the program ends with done()'s code once the last frame has run.
int RunMainLoop(std::function<bool()> frame, std::function<int()> done);

/// Before the engine starts: how saves are written and kept.
void PrepareHost();

/// Once the game is set up, before its first frame.
void HostGameReady();

/// Whether the game places its own window and remembers where it was (the desktop); in the
/// browser the page sizes the canvas.
bool HostPlacesWindow();

/// Where the pages shipped in the content's "pages" folder open from: the folder itself on the
/// desktop ("file://<content>/pages/"), the game page's own folder in the browser ("").
std::string ContentPagesBase(const std::string& contentDir);

}  // namespace app
