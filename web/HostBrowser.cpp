// The game as a page in a browser. The page's own frame callback runs each frame (at the screen's
// rate), so the game never blocks the page and needs no ASYNCIFY. Without threads, saves are written
// at once on the main thread, and the page copies the data folder to IndexedDB after each one.
// Only English voices come with the game; the page fetches another language's voices when it is
// chosen, and ICU's Chinese-Japanese word dictionary with those languages (web/page.js does the
// browser's side of all this).
#include <emscripten.h>
#include <unicode/putil.h>
#include <unicode/udata.h>

#include <string>
#include <utility>

#include "Scripts/AudioConfigLoader.h"
#include "app/Host.h"
#include "backends/sdl/AudioSdl.h"
#include "backends/sdl/TextShaperSdl.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/Files.h"
#include "engine/localization/Language.h"
#include "engine/localization/Localization.h"
#include "engine/render/PictureQueue.h"
#include "engine/ui/Text.h"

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

// ICU's data built into the game has no word dictionary for Chinese and Japanese: the page puts
// it in this folder, where ICU looks for the data items it lacks, once one of them is chosen.
constexpr char kIcuFiles[] = "/icu";

bool NeedsWordDictionary(engine::Language language) {
  const std::string_view tag = engine::LanguageTag(language);
  return tag == "ja" || tag.starts_with("zh");
}

void FetchLanguage(engine::Language language) {
  const std::string name = engine::LanguageName(language);
  // clang-format off
  EM_ASM({ if (Module.peekfindHost) Module.peekfindHost.languageChosen(UTF8ToString($0), !!$1); },
         name.c_str(), NeedsWordDictionary(language));
  // clang-format on
}

}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> done) {
  emscripten_set_main_loop_arg(Step, new Loop{std::move(frame), std::move(done)}, 0, false);
  return 0;
}

void PrepareHost() {
  // Before ICU opens anything: the data built in comes first, the folder's files after.
  u_setDataDirectory(kIcuFiles);
  UErrorCode err = U_ZERO_ERROR;
  udata_setFileAccess(UDATA_PACKAGES_FIRST, &err);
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
  FetchLanguage(table.selectedLanguage());
  table.onLanguageChanged.AddListener(FetchLanguage);
}

// The content's pages are served beside the game's page.
bool HostPlacesWindow() { return false; }

std::string ContentPagesBase(const std::string&) { return {}; }

}  // namespace app

// The page calls this once the word dictionary is in ICU's folder. Break iterators and labels made
// before broke Chinese and Japanese lines between any two characters; they are made again.
extern "C" EMSCRIPTEN_KEEPALIVE void peekfind_word_dictionary_arrived() {
  engine::sdl::SdlTextShaper::BreakDataChanged();
  engine::Text::LineBreaksChanged();
}
