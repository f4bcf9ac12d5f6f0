/*
 * Builds small content folders on disk for tests and brings a level's pictures into memory. The
 * writers create missing parent folders first, so a test can name a nested path under an empty
 * folder. Loading either goes straight through the content object or runs its preload inside a
 * registered scene that is stepped frame by frame.
 */
#include "tests/content/PictureContent.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Scripts/Content/GameContent.h"
#include "backends/sdl/SdlPlatform.h"

namespace fs = std::filesystem;

namespace content_test {

void WriteText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

void WritePicture(const fs::path& p, const engine::Bitmap& b) {
  fs::create_directories(p.parent_path());
  ASSERT_TRUE(engine::sdl::SavePngFile(b, p.string(), nullptr)) << p;
}

void WritePng(const fs::path& p, int w, int h) {
  engine::Bitmap b;
  b.width = w;
  b.height = h;
  // Widening w first keeps the byte count out of int arithmetic: 640 x 360 x 4 gives 921600 bytes.
  b.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
  WritePicture(p, b);
}

void WriteOneObjectLevel(const fs::path& dir, const std::string& id, const std::string& templateName,
                         const std::string& fields) {
  // The texts are pasted in unescaped, so none may hold a quote or backslash that would break the
  // JSON.
  WriteText(dir / "levels" / (id + ".json"), R"({"id": ")" + id + R"(", "levelName": "Stage_Meadow", )" + fields +
                                                 R"( "bgSize": [640, 360], "objectives": [")" + templateName +
                                                 R"("], "levels": [{"objectTemplate": ")" + templateName +
                                                 R"(", "position": [1, 1, 0]}]})");
}

bool LoadScene(testing_support::OffscreenWorld& w, const std::string& name,
               const std::function<void(engine::SceneLoadContext&)>& preload) {
  engine::SceneManager::Register(name, {preload, {}});
  auto op = engine::SceneManager::LoadSceneAsync(name);
  for (int frame = 0; frame < 600 && !op->isDone(); ++frame) w.Step();
  return op->isDone();
}

void LoadLevelPictures(testing_support::OffscreenWorld& w, GameContent& content, SceneLevelInfo* level, bool asScene) {
  if (!asScene) {
    content.LoadPictures(level);
    return;
  }
  // A fatal assertion leaves only this function; a caller that must stop too wraps the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(LoadScene(w, "LevelPictures", [&](engine::SceneLoadContext& ctx) { content.Preload(level, ctx); }))
      << "the level's pictures are still loading";
}

}  // namespace content_test
