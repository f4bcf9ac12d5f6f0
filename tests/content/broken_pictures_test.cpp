// A level whose background cannot be shown keeps a plain background of its authored size, so the
// camera and every object still have their room; the refused picture is named, and a picture that
// declares a huge size is refused from its header, never decoded.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Scripts/Content/GameContent.h"
#include "engine/core/Log.h"
#include "tests/content/PictureContent.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using content_test::WritePng;
using content_test::WriteText;
using engine::LogCapture;

namespace {

/// A PNG signature and header chunk that declare a w x h picture, and nothing after them.
std::string PngHeader(uint32_t w, uint32_t h) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  s += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  s += std::string("\x08\x06\0\0\0", 5);
  s += std::string(4, '\0');  // the chunk's check sum
  return s;
}

/// A content folder of one level whose background is made by `background`.
std::string MakeContent(const std::string& name, const std::function<void(const fs::path&)>& background) {
  fs::path dir = testing_support::ScratchDir("broken_pictures") + "/" + name;
  fs::remove_all(dir);
  WriteText(dir / "content.json", R"({"characters": [], "tutorialLevel": "Torvex_Meadow_Classic"})");
  WriteText(dir / "items.json", R"({"templates": [{"name": "Apple", "sprite": "sprites/Apple.png"}]})");
  WritePng(dir / "sprites/Apple.png", 16, 16);
  content_test::WriteOneObjectLevel(dir, "Torvex_Meadow_Classic", "Apple", R"("bgSprite": "backgrounds/Meadow.png",)");
  background(dir / "backgrounds/Meadow.png");
  return dir.string();
}

}  // namespace

TEST(BrokenPictures, ABackgroundThatCannotBeShownGivesWayToAPlainOneOfTheLevelsSize) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* named;  // what the message says of the picture
  };
  const Case cases[] = {
      {"not a picture", [](const fs::path& p) { WriteText(p, "not a picture at all\n"); }, ""},
      {"cut short",
       [](const fs::path& p) {
         WritePng(p, 640, 360);
         fs::resize_file(p, 60);
       },
       ""},
      {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "it is a folder, not a picture file"},
      {"a huge picture", [](const fs::path& p) { WriteText(p, PngHeader(20000, 20000)); },
       "it is a picture of 20000x20000 pixels"},
      {"missing", [](const fs::path&) {}, ""},
  };
  for (const Case& c : cases)
    for (bool scene : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (scene ? ", decoded ahead as a scene loads" : ", loaded at once"));
      testing_support::OffscreenWorld w(64, 36);
      std::string dir = MakeContent(c.what, c.make);
      GameContent content;
      LogCapture log;
      content.Load(dir);
      SceneLevelInfo* level = content.FindLevel("Torvex_Meadow_Classic");
      ASSERT_NE(level, nullptr);
      ASSERT_NO_FATAL_FAILURE(content_test::LoadLevelPictures(w, content, level, scene));
      ASSERT_NE(level->bgSprite, nullptr);
      EXPECT_FLOAT_EQ(level->bgSprite->rect.width / level->bgSprite->pixelsPerUnit, 6.4f);
      EXPECT_FLOAT_EQ(level->bgSprite->rect.height / level->bgSprite->pixelsPerUnit, 3.6f);
      EXPECT_TRUE(
          log.Contains("levels/Torvex_Meadow_Classic.json: bgSprite: backgrounds/Meadow.png cannot be shown; "
                       "a plain background of 640x360 pixels stands in",
                       engine::LogLevel::Error));
      EXPECT_TRUE(log.Contains(std::string("Meadow.png: ") + c.named)) << "the refused picture is named";
      // Played again, the stand-in is made again without another message.
      content.ReleasePicturesExcept(nullptr);
      log.Clear();
      content.LoadPictures(level);
      EXPECT_NE(level->bgSprite, nullptr);
      EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
      content.Clear();
    }
}

TEST(BrokenPictures, AGoodBackgroundIsShownAsItIs) {
  testing_support::OffscreenWorld w(64, 36);
  std::string dir = MakeContent("good", [](const fs::path& p) { WritePng(p, 320, 180); });
  GameContent content;
  LogCapture log;
  content.Load(dir);
  SceneLevelInfo* level = content.FindLevel("Torvex_Meadow_Classic");
  content.LoadPictures(level);
  ASSERT_NE(level->bgSprite, nullptr);
  EXPECT_FLOAT_EQ(level->bgSprite->rect.width, 320);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
  content.Clear();
}
