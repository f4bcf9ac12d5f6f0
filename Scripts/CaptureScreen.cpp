#include "Scripts/CaptureScreen.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

using namespace engine;

namespace {

// The folder is made with the first picture written into it: a game started anywhere (from the
// desktop, in the home folder) leaves nothing behind unless a screenshot is taken.
bool MakeFolderOf(const std::string& file) {
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (folder.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Log::Warning("ScreenShot failed: cannot make the folder " + folder.string() + ": " + ec.message());
  return !ec;
}

// Files asked for in this frame, written once the frame has been drawn.
struct PendingShots {
  explicit PendingShots(Engine& e) : engine(e) {
    e.AddSystem(FramePhase::EndOfFrame, [this] { Flush(); });
  }

  void Flush() {
    if (files.empty()) return;
    std::vector<std::string> now = std::move(files);
    files.clear();
    if (restoreDrawFrames) {
      engine.drawFrames = false;
      restoreDrawFrames = false;
    }
    IRenderer* renderer = engine.platform().renderer;
    std::optional<Bitmap> image = renderer ? renderer->ReadPixels() : std::nullopt;
    for (const std::string& file : now) {
      std::string error;
      if (!image) Log::Warning("ScreenShot failed: the screen could not be read for " + file);
      else if (!MakeFolderOf(file)) continue;
      else if (!renderer->SavePng(*image, file, &error)) Log::Warning("ScreenShot failed: " + error);
    }
  }

  Engine& engine;
  std::vector<std::string> files;
  bool restoreDrawFrames = false;
};

std::tm SystemLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm out{};
  localtime_r(&now, &out);
  return out;
}

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string CaptureScreen::FileName(const std::string& folder, const std::tm& t) {
  int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  std::string stamp = TwoDigits(hour12) + "-" + TwoDigits(t.tm_min) + "-" + TwoDigits(t.tm_sec);
  return Format("{0}/{1} shot.png", folder, stamp);
}

void CaptureScreen::Update() {
  if (!Input::GetKeyDown(Key::I)) return;
  Log::Info("ScreenShot press I ");
  ScreenShot();
}

void CaptureScreen::ScreenShot() {
  if (!active) return;
  std::string file = FileName(folder, localTime ? localTime() : SystemLocalTime());
  if (PendingShots* p = RunningState<PendingShots>()) {
    // A headless run draws only the frames it keeps: this one must be drawn.
    if (!p->engine.drawFrames) {
      p->engine.drawFrames = true;
      p->restoreDrawFrames = true;
    }
    if (p->files.empty() && prepareCapture && p->engine.platform().renderer)
      prepareCapture(*p->engine.platform().renderer);
    p->files.push_back(file);
  }
  Log::Info("ScreenShot -> " + file);
}
