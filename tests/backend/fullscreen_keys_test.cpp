// The desktop's full-screen keys: F11 and Alt+Enter ask for a toggle and reach the game as no key;
// Enter alone, and the other keys, reach the game as before.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "tests/support/OffscreenWorld.h"

using namespace engine;

namespace {
// Queues a key press as if typed. The modifier travels only in the event, so SDL's own modifier
// state stays as it was, and no release follows. SDL copies the event, so a local is enough.
void PushKey(SDL_Keycode key, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}
}  // namespace

TEST(FullscreenKeys, F11AndAltEnterToggleAndAreNoGameKeys) {
  testing_support::OffscreenWorld w(64, 32);
  ASSERT_TRUE(w.sdl->ok()) << w.sdl->error();
  auto* input = static_cast<sdl::SdlInput*>(w.sdl->platform().input);
  struct Case {
    const char* what;
    SDL_Keycode key;
    Uint16 mod;
    bool toggles;
    // Key::Unknown here means that no key at all may arrive.
    Key reaches;
  };
  for (Case c : {Case{"F11", SDLK_F11, KMOD_NONE, true, Key::Unknown},
                 Case{"Alt+Enter", SDLK_RETURN, KMOD_LALT, true, Key::Unknown},
                 Case{"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, true, Key::Unknown},
                 Case{"Enter", SDLK_RETURN, KMOD_NONE, false, Key::Return},
                 Case{"Escape", SDLK_ESCAPE, KMOD_NONE, false, Key::Escape},
                 Case{"a phone's back key", SDLK_AC_BACK, KMOD_NONE, false, Key::Escape}}) {
    SCOPED_TRACE(c.what);
    PushKey(c.key, c.mod);
    // Fresh for each case, while the input object is shared by them all.
    InputState state;
    input->Poll(state);
    // Taking must clear the request: for F11 the first call gives true, the second false, so
    // nothing carries over to the next case.
    EXPECT_EQ(input->TakeFullscreenToggle(), c.toggles);
    EXPECT_FALSE(input->TakeFullscreenToggle()) << "a press toggles once";
    // Comparing the whole list also catches an extra or doubled key.
    if (c.reaches == Key::Unknown) EXPECT_TRUE(state.keysDown.empty());
    else EXPECT_EQ(state.keysDown, std::vector<Key>{c.reaches});
  }
}
