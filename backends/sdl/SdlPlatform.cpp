/*
 * Runs the game on SDL2: brings up SDL with a window or an off-screen surface, turns SDL events
 * into the game's input state, settles the data folder, opens web addresses and paces frames.
 * SdlPlatform builds the services in its constructor and hands them out as borrowed pointers
 * through platform(), so it must outlive whoever holds them. Its window methods and SdlInput share
 * the window size and renderer, which Poll needs to turn window points into pixels. Poll also
 * records the full-screen keys, and FollowFullscreenKeys acts on them afterwards.
 */
#include "backends/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

#include "backends/sdl/TextShaperSdl.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentPages.h"

namespace engine::sdl {

// Divides the performance counter by its rate, which is fixed while the program runs and so is
// read once. At 10,000,000 ticks a second, a count of 25,000,000 gives 2.5 seconds. The counter's
// zero point is arbitrary, so just the difference between two calls means anything.
double SdlClock::Now() {
  static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / freq;
}

// Takes the data folder from the options, else from SDL's per-user path, else the current folder.
// Trailing slashes are then stripped, so "/saves//" becomes "/saves", while the size check keeps a
// bare "/" from turning into an empty path.
SdlSystem::SdlSystem(const SdlOptions& o) : language_(o.language), headless_(o.headless), pagesBase_(o.pagesBase) {
  if (!o.dataDir.empty()) {
    dataPath_ = o.dataDir;
  } else if (char* p = SDL_GetPrefPath("Varnock", "PeekAndFind")) {
    dataPath_ = p;
    // SDL allocated this string and the caller owns it; dataPath_ already holds its own copy.
    SDL_free(p);
  } else {
    dataPath_ = ".";
  }
  while (dataPath_.size() > 1 && dataPath_.back() == '/') dataPath_.pop_back();
  if (!files::MakeDirectories(dataPath_)) {
    Log::Error("Cannot create the data folder " + dataPath_);
    return;
  }
  // One game at a time writes a data folder; a second one plays, but saves nothing over the first's.
  files::FolderLock::Result held = files::FolderLock::Result::Unsupported;
  std::string why;
  // The outcome comes back in held, the reason in why. The lock is kept in a member because it has
  // to last as long as this object, not just the constructor. A folder held by another game clears
  // writable_, which PersistentDataWritable reports; an unsupported lock leaves it set.
  lock_ = files::FolderLock::TryAcquire(dataPath_, held, &why);
  if (held == files::FolderLock::Result::HeldByOther) {
    writable_ = false;
    Log::Warning("The data folder " + dataPath_ + " is in use: " + why +
                 "; this game plays without saving progress or settings");
  } else if (held == files::FolderLock::Result::Unsupported) {
    // Nothing to guard against then beyond what the writes themselves report.
    Log::Warning("The data folder " + dataPath_ + " cannot be locked (" + why +
                 "); two games on it could mix their saves");
  }
}

// Gives tags in SDL's order of preference, such as "pt-BR", or just "pt" where no country is
// known. A language set in the options replaces the whole list. The result is empty when SDL can
// tell nothing, so callers need a default of their own.
std::vector<std::string> SdlSystem::PreferredLocales() {
  if (!language_.empty()) return {language_};
  std::vector<std::string> out;
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    // SDL ends the list with an entry whose language is null. The list is one allocation, so a
    // single SDL_free releases the strings too, after they have been copied.
    for (SDL_Locale* l = list; l->language; ++l)
      out.push_back(l->country ? std::string(l->language) + "-" + l->country : std::string(l->language));
    SDL_free(list);
  }
  return out;
}

bool SdlSystem::OpenURL(const std::string& url) {
  // Only web pages; SDL hands the address to the desktop's opener without a shell.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Warning("Refusing to open a non-web address: " + url);
    return false;
  }
  return Open(url);
}

namespace {
/// A local path as the path of a file:// address: every byte but the unreserved ones and '/'
/// escaped, so blanks, '#', '?' and non-ASCII names arrive as the file's own name.
std::string EscapedPath(const std::string& path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The byte has to be unsigned: a plain char may be negative above 127, and its shift would then
  // index before kHex. The two halves of a byte become two hex digits, so a blank (0x20) gives
  // "%20" and 0xC3 gives "%C3".
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
}  // namespace

bool SdlSystem::OpenContentPage(const std::string& path) {
  // An unset base means there are no pages; an empty one is valid and leaves the page's own
  // relative path as the address.
  if (!pagesBase_) {
    Log::Warning("There are no content pages here; not opening " + path);
    return false;
  }
  std::string why;
  const std::string page = ContentPageFile(path, &why);
  if (page.empty()) {
    Log::Warning("Refusing to open the content page \"" + path + "\": " + why);
    return false;
  }
  // The only file:// addresses opened are of this folder's pages, and only of pages that are there.
  const std::string file = "file://";
  if (pagesBase_->rfind(file, 0) != 0) return Open(*pagesBase_ + page);
  const std::string local = pagesBase_->substr(file.size()) + page;
  if (std::string what = files::DescribeNonFile(local); !what.empty() || !files::Exists(local)) {
    Log::Warning("The content page " + local + " is " + (what.empty() ? "missing" : what) + "; rebuild the content");
    return false;
  }
  // Escaping comes after the checks above, which need the name as it is on disk.
  return Open(file + EscapedPath(local));
}

bool SdlSystem::Open(const std::string& address) {
  if (headless_) {
    // A run without a window (tests, scripted runs) never starts a browser.
    Log::Info("Headless: not opening " + address);
    return true;
  }
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Warning(std::string("Cannot open ") + address + ": " + SDL_GetError());
    return false;
  }
  return true;
}

namespace {
// Keycodes follow the keyboard layout, not the key's position. A key outside this list still
// reaches the game, as Key::Unknown.
Key MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // a phone's back key
      return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_i: return Key::I;
    case SDLK_a: return Key::A;
    case SDLK_b: return Key::B;
    case SDLK_c: return Key::C;
    case SDLK_d: return Key::D;
    case SDLK_f: return Key::F;
    case SDLK_p: return Key::P;
    case SDLK_r: return Key::R;
    case SDLK_s: return Key::S;
    default: return Key::Unknown;
  }
}
}  // namespace

// Rebuilds the input for one frame from the events that came since the last call. Presses,
// releases, wheel and touch movement are reported for one poll, while held buttons, touches and
// positions live on in members. quitRequested is not cleared here, so it stays set once raised.
void SdlInput::Poll(InputState& s) {
  s.pointerDown = s.pointerUp = false;
  s.keysDown.clear();
  s.scrollDelta = 0;
  s.paused = s.resumed = false;
  // Ended touches were kept through the last poll so that the game could see them end; now they
  // go.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    // Stationary is the starting guess for a finger that is still down; the events below overwrite
    // it if the finger moves or lifts.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  int outW = windowWidth, outH = windowHeight;
  if (renderer) SDL_GetRendererOutputSize(renderer, &outW, &outH);
  // Mouse coordinates are in window points; the renderer may have more pixels (high-DPI).
  float sx = windowWidth > 0 ? static_cast<float>(outW) / windowWidth : 1.0f;
  float sy = windowHeight > 0 ? static_cast<float>(outH) / windowHeight : 1.0f;
  // SDL counts y down from the top and the game counts it up from the bottom, hence the
  // subtraction. With a 1280x720 window drawn at 2560x1440, a click at (100, 50) becomes (200,
  // 1340).
  auto mouseToScreen = [&](int x, int y) { return Vector2{x * sx, outH - y * sy}; };
  // Finger positions are fractions of the window from 0 to 1, so they scale by the output size
  // directly: (0.5, 0.25) at 2560x1440 becomes (1280, 1080).
  auto fingerToScreen = [&](float x, float y) { return Vector2{x * outW, outH - y * outH}; };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: s.quitRequested = true; break;
      case SDL_APP_WILLENTERBACKGROUND: s.paused = true; break;
      case SDL_APP_DIDENTERFOREGROUND: s.resumed = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) s.paused = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) s.resumed = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // The scale for this poll is already worked out, so the new size counts from the next
          // one.
          windowWidth = e.window.data1;
          windowHeight = e.window.data2;
        }
        break;
      case SDL_KEYDOWN: {
        // A key held down counts once; without this, holding F11 would keep asking for the
        // full-screen switch.
        if (e.key.repeat) break;
        const SDL_Keycode k = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
          fullscreenToggle_ = true;
          break;
        }
        s.keysDown.push_back(MapKey(k));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
          break;  // touches speak for themselves
        mouseHeld_ = true;
        mousePos_ = mouseToScreen(e.button.x, e.button.y);
        s.pointerDown = true;
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseHeld_ = false;
        mousePos_ = mouseToScreen(e.button.x, e.button.y);
        s.pointerUp = true;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mousePos_ = mouseToScreen(e.motion.x, e.motion.y);
        break;
      // Several wheel events can arrive in one poll, so they add up.
      case SDL_MOUSEWHEEL: s.scrollDelta += static_cast<float>(e.wheel.y); break;
      case SDL_FINGERDOWN: {
        Touch t;
        t.fingerId = static_cast<int>(e.tfinger.fingerId);
        t.position = fingerToScreen(e.tfinger.x, e.tfinger.y);
        t.phase = TouchPhase::Began;
        touches_.push_back(t);
        break;
      }
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        for (auto& t : touches_)
          if (t.fingerId == static_cast<int>(e.tfinger.fingerId)) {
            Vector2 p = fingerToScreen(e.tfinger.x, e.tfinger.y);
            // The movement adds up over all of this poll's events, and must be taken before the
            // position is overwritten. Going from x 100 to 110 and then to 125 leaves a delta of
            // 25.
            t.deltaPosition += p - t.position;
            t.position = p;
            // Lifting overrides whatever phase the touch had, but mere movement leaves Began in
            // place, so the game still learns that the touch is new.
            if (e.type == SDL_FINGERUP) t.phase = TouchPhase::Ended;
            else if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
          }
        break;
      default: break;
    }
  }
  s.touches = touches_;
  if (!touches_.empty() || touchHeld_) {
    // The first touch is the primary pointer.
    bool down = !touches_.empty() && touches_[0].phase != TouchPhase::Ended &&
                touches_[0].phase != TouchPhase::Canceled;
    if (!touches_.empty()) s.pointerPosition = touches_[0].position;
    // Press and release come from comparing this poll with touchHeld_. If the first finger lifts
    // while a second stays down, this poll reports a release; the next drops the lifted touch, the
    // second becomes first, and a new press is reported at its position.
    if (down && !touchHeld_) s.pointerDown = true;
    if (!down && touchHeld_) s.pointerUp = true;
    touchHeld_ = down;
    s.pointerHeld = down;
  } else {
    s.pointerPosition = mousePos_;
    // A click pressed and released within one poll has already cleared mouseHeld_; pointerDown
    // keeps it held for this frame.
    s.pointerHeld = mouseHeld_ || s.pointerDown;
  }
}

namespace {

// Without a GPU, SDL's accelerated renderer is a software GL (Mesa's llvmpipe): it keeps its own copy
// of every texture besides a JIT and its threads, some 75 MB, and draws a level more slowly than
// SDL's software renderer with the kept scaled copies. A Linux desktop has a GPU to draw with only
// where the kernel offers a render node (or NVIDIA's own device). SDL_RENDER_DRIVER still decides
// when it is set.
bool DrawInSoftware() {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return false;
  if (std::string(SDL_GetPlatform()) != "Linux") return false;
  std::error_code ec;
  // With an error code passed in, a folder that cannot be opened gives an empty loop instead of an
  // exception. An entry such as "renderD128" counts as a GPU, while "card0" alone does not.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
  if (std::filesystem::exists("/dev/nvidia0", ec)) return false;
  return true;
}

}  // namespace

// Failures leave a message in error_ and return normally, so the destructor still runs and ok()
// turns false. The driver hints come before SDL_Init because SDL picks its drivers there.
SdlPlatform::SdlPlatform(const SdlOptions& o) : options_(o) {
  if (o.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  // SDL would otherwise make mouse events out of touches and touches out of mouse events, and one
  // tap would arrive twice in Poll.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER | (o.headless ? 0 : SDL_INIT_VIDEO);
  if (SDL_Init(flags) != 0) {
    error_ = std::string("SDL could not start: ") + SDL_GetError();
    return;
  }
  IMG_Init(IMG_INIT_PNG);
  system_ = std::make_unique<SdlSystem>(o);
  if (o.headless) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  } else {
    Uint32 wflags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                    (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) | (o.startHidden ? SDL_WINDOW_HIDDEN : 0);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               wflags);
    if (window_) {
      if (!o.iconPath.empty())
        if (SDL_Surface* icon = IMG_Load(o.iconPath.c_str())) {
          // SDL keeps its own copy of the icon, so the surface can be freed right after.
          SDL_SetWindowIcon(window_, icon);
          SDL_FreeSurface(icon);
        }
      if (DrawInSoftware()) {
        // Straight into the window's own pixels: SDL would otherwise put the window's frame in a
        // texture of a GL context, and that is the software GL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      }
      // Reached when software drawing was not chosen or its renderer failed. Plain software is the
      // last resort when the accelerated one cannot be made either.
      if (!sdlRenderer_)
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      SDL_GetWindowSize(window_, &input_.windowWidth, &input_.windowHeight);
    }
  }
  if (!sdlRenderer_) {
    error_ = std::string(o.headless ? "Off-screen renderer" : "Window") + " could not be created: " + SDL_GetError();
    return;
  }
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, surface_);
  if (window_) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) {
      Log::Info(std::string("Drawing with SDL's ") + info.name + " renderer");
      // Drawing in software, nothing waits for the screen: the frames are paced to its rate
      // (PaceFrame). A GPU renderer's presenting waits (and the browser paces its own frames).
      if (info.flags & SDL_RENDERER_SOFTWARE) {
        SDL_DisplayMode mode;
        int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
        // A display may report 0 for an unknown rate, so values outside 24 to 480 count as 60,
        // about 16.7 ms a frame. The interval stays 0 for other renderers, which switches
        // PaceFrame off.
        frameInterval_ = 1.0 / (hz >= 24 && hz <= 480 ? hz : 60);
      }
    }
  }
  ownText_ = std::make_unique<SdlTextShaper>(TextShaperOptions{o.fontDirs, true});
  text_ = ownText_.get();
  input_.renderer = sdlRenderer_;
  if (o.headless) {
    // There is no window to ask for its size, so Poll gets the frame size from the options.
    input_.windowWidth = o.width;
    input_.windowHeight = o.height;
  }
}

// The resets are explicit because members are destroyed only after this body, when SDL_Quit has
// already run. Textures go before their renderer, and the renderer before the surface or window it
// draws into. The null checks cover a constructor that stopped early.
SdlPlatform::~SdlPlatform() {
  audio_.reset();
  text_ = nullptr;
  ownText_.reset();
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  IMG_Quit();
  SDL_Quit();
}

std::vector<WindowBox> SdlPlatform::DisplayAreas() const {
  std::vector<WindowBox> out;
  if (!window_) return out;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    // The usable area leaves out taskbars and docks; the full bounds stand in when SDL cannot give
    // it.
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

void SdlPlatform::PlaceWindow(const WindowBox& box, bool centred, bool fullscreen) {
  if (!window_) return;
  SetFullscreen(false);
  SDL_SetWindowSize(window_, box.width, box.height);
  WindowBox at = box;
  if (centred) {
    // Starting from the box itself means that a failed query leaves the window at 0, 0. In a
    // usable area of 1920x1040 at (0, 40), a 1280x720 box is centred at (320, 200).
    SDL_Rect d{0, 0, box.width, box.height};
    SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &d);
    at.x = d.x + (d.w - box.width) / 2;
    at.y = d.y + (d.h - box.height) / 2;
  }
  SDL_SetWindowPosition(window_, at.x, at.y);
  // Remembered before full screen is entered, so SetFullscreen(false) has a place to return to.
  windowed_ = at;
  // Full screen is asked for before the window first shows: some desktops honour it only then.
  if (fullscreen && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warning(std::string("Cannot enter full screen: ") + SDL_GetError());
  SDL_ShowWindow(window_);
  SDL_GetWindowSize(window_, &input_.windowWidth, &input_.windowHeight);
}

bool SdlPlatform::fullscreen() const {
  // The desktop flag contains the plain full-screen bit as well, so the whole mask is compared; a
  // non-zero test would also accept the other full-screen mode.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlPlatform::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen()) return;
  // Must be read before the switch, after which the window's size is the desktop's.
  if (on) windowed_ = WindowedBox();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Cannot ") + (on ? "enter" : "leave") + " full screen: " + SDL_GetError());
    return;
  }
  if (!on && windowed_) {
    SDL_SetWindowSize(window_, windowed_->width, windowed_->height);
    SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
  }
  SDL_GetWindowSize(window_, &input_.windowWidth, &input_.windowHeight);
}

std::optional<WindowBox> SdlPlatform::WindowedBox() {
  if (!window_) return std::nullopt;
  // While full screen, the remembered place is the answer, and it may be empty if none was
  // recorded.
  if (fullscreen()) return windowed_;
  WindowBox b;
  SDL_GetWindowPosition(window_, &b.x, &b.y);
  SDL_GetWindowSize(window_, &b.width, &b.height);
  return b;
}

void SdlPlatform::FollowFullscreenKeys() {
  // Taking the request clears it, so several presses between two calls toggle once.
  if (input_.TakeFullscreenToggle()) SetFullscreen(!fullscreen());
}

void SdlPlatform::SetAudio(std::unique_ptr<IAudioOut, void (*)(IAudioOut*)> audio) { audio_ = std::move(audio); }

// A snapshot of the current pointers: a later SetAudio or SetText does not reach a copy already
// taken. Audio is null until attached, and the renderer is null after a failed start.
Platform SdlPlatform::platform() {
  Platform p;
  p.clock = &clock_;
  p.input = &input_;
  p.renderer = renderer_.get();
  p.system = system_.get();
  p.audio = audio_.get();
  p.text = text_;
  return p;
}

// Keeps a schedule in counter ticks instead of sleeping a fixed time, so the time spent drawing is
// taken off the wait. A frame late by no more than one interval does not sleep, and the schedule
// stands.
void SdlPlatform::PaceFrame() {
  if (frameInterval_ <= 0) return;
  const Uint64 rate = SDL_GetPerformanceFrequency();
  const auto interval = static_cast<Uint64>(frameInterval_ * static_cast<double>(rate));
  const Uint64 now = SDL_GetPerformanceCounter();
  // A frame that overran starts the count again rather than hurrying the next ones.
  if (nextFrame_ == 0 || now > nextFrame_ + interval) nextFrame_ = now;
  // Adding half the rate rounds to the nearest millisecond. At 1,000,000 ticks a second, 6,666
  // ticks left give 7 ms. The next due time builds on the schedule, not on the moment of waking,
  // so rounding errors do not pile up.
  if (now < nextFrame_) SDL_Delay(static_cast<Uint32>(((nextFrame_ - now) * 1000 + rate / 2) / rate));
  nextFrame_ += interval;
}

}  // namespace engine::sdl
