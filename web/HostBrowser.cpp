// The game as a page in a browser. The page's own frame callback runs each frame (at the screen's
// rate), so the game never blocks the page and needs no ASYNCIFY. Without threads, saves are written
// at once on the main thread, and the page copies the data folder to IndexedDB after each one.
// Only English voices come with the game; the page fetches another language's voices when it is
// chosen (web/page.js does the browser's side of all this).
#include <emscripten.h>

#include <string>
#include <utility>

#include "Scripts/AudioConfigLoader.h"
#include "app/Host.h"
#include "backends/sdl/AudioSdl.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/Files.h"
#include "engine/localization/Language.h"
#include "engine/localization/Localization.h"
#include "engine/render/PictureQueue.h"

namespace app {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<int()> done;
  bool drawn = false;
};

void Step(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  const bool more = loop->frame();
  if (!loop->drawn) {
    loop->drawn = true;
    // clang-format off
    EM_ASM({ if (Module.peekfindHost) Module.peekfindHost.firstFrame(); });
    // clang-format on
  }
  if (more) return;
  emscripten_cancel_main_loop();
  int code = loop->done();
  delete loop;
  emscripten_force_exit(code);
}

void FetchVoices(engine::Language language) {
  const std::string name = engine::LanguageName(language);
  // clang-format off
  EM_ASM({ if (Module.peekfindHost) Module.peekfindHost.languageChosen(UTF8ToString($0)); }, name.c_str());
  // clang-format on
}

}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> done) {
  emscripten_set_main_loop_arg(Step, new Loop{std::move(frame), std::move(done)}, 0, false);
  return 0;
}

void PrepareHost() {
  engine::files::BackgroundWriter::Shared().WriteOnCallersThread(true);
  // Pictures asked for ahead are decoded one a frame, as the loading screen's steps run.
  engine::PictureQueue::DecodeOnCallersThread(true);
  engine::sdl::DecodeLongSoundsOnCallersThread(true);
  engine::files::OnFileChanged([](const std::string&) {
    // clang-format off
    EM_ASM({ if (Module.peekfindHost) Module.peekfindHost.filesChanged(); });
    // clang-format on
  });
  Varnock::Skelby::AudioConfigLoader::voicesArriveLater = true;
}

void HostGameReady() {
  engine::LocalizationTable& table = engine::Localization::Instance();
  FetchVoices(table.selectedLanguage());
  table.onLanguageChanged.AddListener(FetchVoices);
}

// The content's pages are served beside the game's page.
bool HostPlacesWindow() { return false; }

std::string ContentPagesBase(const std::string&) { return {}; }

}  // namespace app
