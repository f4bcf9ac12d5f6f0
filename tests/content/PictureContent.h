#pragma once
// Small content folders written by the picture tests: their files, and their pictures loaded at
// once or decoded ahead while a scene loads, as the game loads a level.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "tests/support/OffscreenWorld.h"

class GameContent;
class SceneLevelInfo;

namespace content_test {

void WriteText(const std::filesystem::path& p, const std::string& text);
/// Writes `b` as a PNG file.
void WritePicture(const std::filesystem::path& p, const engine::Bitmap& b);
/// A w x h picture of one opaque grey.
void WritePng(const std::filesystem::path& p, int w, int h);

/// Writes `levels/<id>.json` under `dir`: a 640x360 meadow with one `templateName` to find at
/// (1, 1); `fields` are more of the level's fields, each followed by a comma.
void WriteOneObjectLevel(const std::filesystem::path& dir, const std::string& id, const std::string& templateName,
                         const std::string& fields = "");

/// Loads the scene `name` whose loading runs `preload`, stepping `w` until it is done; false when
/// it has not finished in 600 frames.
bool LoadScene(testing_support::OffscreenWorld& w, const std::string& name,
               const std::function<void(engine::SceneLoadContext&)>& preload);

/// The level's pictures, decoded ahead while a scene loads when `asScene`, else at once.
void LoadLevelPictures(testing_support::OffscreenWorld& w, GameContent& content, SceneLevelInfo* level, bool asScene);

}  // namespace content_test
