/*
 * Takes the program from its options to its exit code. Run either answers a content check or level
 * listing and returns, or builds a session: the platform first, then the engine and the game's
 * hooks, then the window's place and the first scene. It hands RunMainLoop two closures that share
 * this session: frame advances the game and takes due screenshots until it returns false, and
 * finish takes the leftover ones, prints a JSON summary and gives the exit code.
 */
#include "app/App.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "Scripts/CaptureScreen.h"
#include "Scripts/Content/ContentCheck.h"
#include "app/GameHooks.h"
#include "app/Host.h"
#include "app/WindowPlacement.h"
#include "backends/sdl/AudioSdl.h"
#include "backends/sdl/ContentDecode.h"
#include "backends/sdl/SdlPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"

namespace app {

namespace fs = std::filesystem;

// A folder given by the caller is returned without checking that it exists. Otherwise the first
// existing candidate wins, and an empty string means that none was found.
std::string FindContentDir(const std::string& overrideDir) {
  if (!overrideDir.empty()) return fs::absolute(overrideDir).lexically_normal().string();
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::vector<fs::path> candidates;
  if (!ec) {
    fs::path bin = exe.parent_path();
    candidates.push_back(bin.parent_path() / "content");                         // build/bin -> build/content
    candidates.push_back(bin.parent_path() / "share" / "peekfind" / "content");  // prefix/bin -> prefix/share
  }
  // Tried last, and the only candidate when the program's own path cannot be read.
  candidates.push_back(PEEKFIND_BUILD_CONTENT_DIR);
  for (const fs::path& c : candidates)
    if (fs::is_directory(c, ec)) return fs::absolute(c).lexically_normal().string();
  return {};
}

// Nearest rank, on a sorted copy: with 150 samples and p = 99, ceil(148.5) = 149 picks v[148]. The
// clamp keeps p = 0 on the first sample, where rank - 1 would otherwise wrap around.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
  rank = std::clamp<size_t>(rank, 1, v.size());
  return v[rank - 1];
}

namespace {
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

namespace {
// The command line wins: --window opens at its size in the middle, --fullscreen full screen.
void PlaceWindow(const Options& o, engine::sdl::SdlPlatform& sdl) {
  WindowPlan plan;
  if (o.windowSet) {
    plan.box = {0, 0, o.width, o.height};
    plan.fullscreen = o.fullscreen;
  } else {
    plan = PlanWindow(ReadSavedWindow(), sdl.DisplayAreas(), o.width, o.height);
    // Only the mode changes here; the planned box stays as the window's size outside full screen.
    if (o.fullscreen) plan.fullscreen = true;
  }
  if (!plan.problem.empty())
    engine::Log::Warning(engine::Engine::Get().preferences().path() + ": " + plan.problem + "; the window opens at " +
                         std::to_string(plan.box.width) + "x" + std::to_string(plan.box.height) +
                         " in the middle of the screen");
  sdl.PlaceWindow(plan.box, plan.centred, plan.fullscreen);
}
}  // namespace

int Run(const Options& o) {
  const auto runStart = std::chrono::steady_clock::now();
  if (o.quiet) engine::Log::SetEchoLevel(engine::LogLevel::Warning);
  // These two need neither window nor engine, so they return before the platform is made. With
  // both flags set the check wins.
  if (o.check || o.listLevels) {
    std::string dir = FindContentDir(o.contentDir);
    if (dir.empty()) {
      std::cerr << "peekfind: no content folder found (give --content DIR)\n";
      return 1;
    }
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    if (!o.check) return ListLevels(dir);
    // The two lambdas below borrow this object, so it must live until CheckContent returns.
    engine::sdl::ContentDecode decode;
    ContentDecoders decoders;
    decoders.picture = [&](const std::string& p, std::string* e) { return decode.Picture(p, e); };
    decoders.sound = [&](const std::string& p, std::string* e) { return decode.Sound(p, e); };
    return CheckContent(dir, decoders);
  }
  engine::sdl::SdlOptions so;
  so.headless = o.headless;
  so.width = o.width;
  so.height = o.height;
  // Placed once the preferences are read (they say where it was last time, full screen or not).
  const bool placesWindow = !o.headless && HostPlacesWindow();
  // A window that is placed later starts hidden and not full screen; PlaceWindow settles both its
  // box and its mode.
  so.fullscreen = o.fullscreen && !placesWindow;
  so.startHidden = placesWindow;
  so.dataDir = o.dataDir;
  so.language = o.lang;
  std::string content = FindContentDir(o.contentDir);
  if (!content.empty()) {
    so.iconPath = content + "/icon.png";
    so.fontDirs = {content + "/fonts"};
    so.pagesBase = ContentPagesBase(content);
  }
  // Everything a frame uses lives on the heap: in the browser, frames run after Run has returned.
  struct Session {
    Options o;
    // Members are destroyed in reverse order: the hooks go before the engine, and the engine
    // before the platform it was given. Keep this order of declaration.
    engine::sdl::SdlPlatform sdl;
    // The engine reads the preferences as it starts, and the game its progress: both inside here.
    std::optional<engine::Engine> running;
    GameHooks hooks;
    std::vector<Screenshot> pending;
    std::vector<double> frameMs;
    // A fixedDt of 0 means that steps are measured from the clock; a limit below 0 means no time
    // limit.
    double fixedDt = 0, limit = -1;
    double startupMs = -1;  // from the start of Run to the end of the first frame
    // The slowest frame while a scene loads: from the frame after it is asked for up to the first
    // frame that shows it.
    double loadFrameMs = 0;
    int exitCode = 0;
    bool placesWindow = false;
    std::chrono::steady_clock::time_point runStart, last;
    Session(const Options& options, const engine::sdl::SdlOptions& so) : o(options), sdl(so) {}
  };
  // Both closures hold a share of the session, so it lasts as long as either of them is kept.
  auto session = std::make_shared<Session>(o, so);
  engine::sdl::SdlPlatform& sdl = session->sdl;
  session->placesWindow = placesWindow;
  if (!sdl.ok()) {
    std::cerr << "peekfind: " << sdl.error() << "\n";
    return 1;
  }
  sdl.SetAudio(engine::sdl::CreateSdlAudio(o.headless));
  if (content.empty()) engine::Log::Warning("No game content found; run the build first (cmake --build build)");
  engine::Application::SetContentPath(content);
  // Seeded before the engine and the game start, so that random draws made during the start follow
  // the seed too.
  if (o.seedSet) engine::Random::InitState(o.seed);

  // A window's frame is gone once shown: the screenshot key asks for it to be kept.
  CaptureScreen::prepareCapture = [](engine::IRenderer& r) {
    // The cast relies on the renderer in use being the SDL one.
    static_cast<engine::sdl::SdlRenderer&>(r).CaptureNextFrame();
  };
  PrepareHost();
  try {
    session->running.emplace(sdl.platform());
    session->hooks = RegisterGame(o);
    HostGameReady();
  } catch (const std::exception& e) {
    std::cerr << "peekfind: the game could not start: " << e.what() << "\n";
    return 1;
  }
  if (placesWindow) PlaceWindow(o, sdl);
  if (!session->hooks.firstScene.empty()) engine::SceneManager::LoadScene(session->hooks.firstScene);

  // A step given in the options wins; otherwise a headless run advances 1/60 s a frame, whatever
  // the machine's speed, and a window follows the clock.
  session->fixedDt = o.fixedDt > 0 ? o.fixedDt : (o.headless ? 1.0 / 60.0 : 0.0);
  engine::SceneManager::SetWaitsFollowWallClock(session->fixedDt <= 0);
  // A limit of 0 s still runs one frame, because the limit is tested after the tick.
  session->limit = o.seconds >= 0 ? o.seconds : (o.headless ? 3600.0 : -1.0);
  if (o.headless && o.seconds < 0)
    engine::Log::Info("Headless run without --seconds: it stops after 3600 s of game time");
  session->pending = o.screenshots;
  // The frame looks only at the front of the list, so the earliest moment must come first.
  std::sort(session->pending.begin(), session->pending.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
  session->runStart = runStart;
  // Taken after the start-up work, so that the first measured step does not include it.
  session->last = std::chrono::steady_clock::now();

  // A failed screenshot does not stop the run; it only turns the exit code to 1.
  auto saveShot = [](Session& s, const Screenshot& shot) {
    auto img = s.sdl.renderer()->ReadPixels();
    std::string err;
    if (!img || !s.sdl.renderer()->SavePng(*img, shot.file, &err)) {
      std::cerr << "peekfind: screenshot " << shot.file << " failed: " << (img ? err : "no frame") << "\n";
      s.exitCode = 1;
    } else {
      engine::Log::Info("Screenshot written: " + shot.file);
    }
  };

  // One frame; false once the run is over.
  auto frame = [session, saveShot]() {
    Session& s = *session;
    engine::Engine& eng = *s.running;
    if (eng.quitRequested()) return false;
    std::vector<Screenshot>& pending = s.pending;
    auto start = std::chrono::steady_clock::now();
    // A measured step is capped at 0.1 s: after a stall of 2 s the game moves on by 0.1 s, not by
    // 2.
    double dt = s.fixedDt > 0 ? s.fixedDt : std::min(0.1, std::chrono::duration<double>(start - s.last).count());
    s.last = start;
    // A screenshot is taken of the first frame whose game time reaches its moment.
    double nextTime = eng.time() + dt;
    // The 1e-9 forgives rounding when the summed steps land just short of the moment. The capture
    // has to be asked for before the tick that draws the frame.
    bool shoot = !pending.empty() && nextTime + 1e-9 >= pending.front().seconds;
    if (shoot) s.sdl.renderer()->CaptureNextFrame();
    // Off screen nobody sees a frame unless it is kept: draw only those.
    eng.drawFrames = !s.o.headless || shoot || s.o.drawAll;
    // Read before the tick, which may finish the load: the frame that does so still counts as a
    // loading frame.
    const bool loading = engine::SceneManager::IsLoading();
    try {
      eng.Tick(static_cast<float>(dt));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Frame failed: ") + e.what());
    }
    if (s.placesWindow) s.sdl.FollowFullscreenKeys();
    auto end = std::chrono::steady_clock::now();
    s.frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (loading) s.loadFrameMs = std::max(s.loadFrameMs, s.frameMs.back());
    if (s.startupMs < 0) s.startupMs = std::chrono::duration<double, std::milli>(end - s.runStart).count();
    // Paced after the end time is taken, so the wait does not count in the frame's milliseconds.
    s.sdl.PaceFrame();
    if (shoot) {
      saveShot(s, pending.front());
      pending.erase(pending.begin());
      // With steps of 1/60 s, shots at 1.001 s and 1.010 s both fall due at about 1.017 s. The
      // second gets a tick of zero length, which draws again without moving game time on.
      while (!pending.empty() && eng.time() + 1e-9 >= pending.front().seconds) {
        engine::Log::Warning("Screenshot " + pending.front().file + " shares a frame with the one before");
        s.sdl.renderer()->CaptureNextFrame();
        eng.drawFrames = true;
        eng.Tick(0);
        saveShot(s, pending.front());
        pending.erase(pending.begin());
      }
    }
    // Tested after the screenshots, so one due exactly at the limit is still taken.
    if (s.limit >= 0 && eng.time() + 1e-9 >= s.limit) return false;
    if (s.hooks.finished && s.hooks.finished()) return false;
    return true;
  };

  // The last screenshots and the run's summary; the exit code.
  auto finish = [session, saveShot]() {
    Session& s = *session;
    engine::Engine& eng = *s.running;
    for (const Screenshot& shot : s.pending) {
      engine::Log::Warning("The run ended before " + std::to_string(shot.seconds) + " s; " + shot.file +
                           " shows the last frame");
      // The last frame may not have been drawn or kept, so a tick of zero length draws it again
      // for the capture.
      s.sdl.renderer()->CaptureNextFrame();
      eng.drawFrames = true;
      eng.Tick(0);
      saveShot(s, shot);
    }

    nlohmann::json summary;
    engine::Scene* scene = eng.activeScene();
    summary["scene"] = scene ? scene->name() : "";
    // Defaults for the game's fields, so that they are present even when no summary hook is set.
    summary["level"] = nullptr;
    summary["found"] = 0;
    summary["wanted"] = 0;
    summary["completed"] = false;
    summary["levels_completed"] = nlohmann::json::array();
    if (s.hooks.summary) s.hooks.summary(summary);
    const std::vector<double>& frameMs = s.frameMs;
    double mean = 0;
    for (double v : frameMs) mean += v;
    summary["frames"] = frameMs.size();
    summary["frame_ms_mean"] = Round3(frameMs.empty() ? 0 : mean / static_cast<double>(frameMs.size()));
    summary["frame_ms_p99"] = Round3(Percentile(frameMs, 99));
    summary["game_seconds"] = Round3(eng.time());
    // Still -1 when the run ended before its first frame, which is reported as 0.
    summary["startup_ms"] = Round3(std::max(0.0, s.startupMs));
    summary["load_frame_ms_max"] = Round3(s.loadFrameMs);
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    summary["peak_rss_mb"] = Round3(static_cast<double>(usage.ru_maxrss) / 1024.0);  // Linux counts in KiB
    if (s.placesWindow)
      if (std::optional<WindowBox> box = s.sdl.WindowedBox()) {
        SaveWindow(*box, s.sdl.fullscreen());
        engine::PlayerPrefs::Save();  // a closed window may have had the store flushed already
      }
    eng.Quit();
    std::cout << summary.dump() << std::endl;
    return s.exitCode;
  };
  return RunMainLoop(frame, finish);
}

}  // namespace app
