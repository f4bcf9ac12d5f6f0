#pragma once
// The windowless backend for tests: a manual clock, scripted input, and records of what was drawn.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/null/NullAudio.h"
#include "backends/null/NullTextShaper.h"
#include "engine/platform/Platform.h"

namespace engine::null {

class ManualClock : public IClock {
 public:
  double Now() override { return now; }
  double now = 0;
};

/// Input that the test scripts: set what happens in the next frame, then Tick.
class ScriptedInput : public IInput {
 public:
  void Poll(InputState& state) override;

  // One-frame helpers (edges apply to the next Poll only).
  void PressAt(Vector2 screen);                       // pointer goes down (and is held)
  void MoveTo(Vector2 screen);                        // pointer moves (held or not)
  void ReleaseAt(Vector2 screen);                     // pointer goes up
  void Scroll(float notches) { scroll_ += notches; }  // mouse wheel, positive away from the user
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void PressKey(Key k) { keys_.push_back(k); }
  void RequestQuit() { quit_ = true; }
  void Pause(bool paused) { (paused ? pause_ : resume_) = true; }

 private:
  bool down_ = false, up_ = false, held_ = false, quit_ = false, pause_ = false, resume_ = false;
  Vector2 pos_;
  float scroll_ = 0;
  std::vector<Touch> touches_;
  std::vector<Key> keys_;
};

/// Records draw calls; images come from an optional decoder (tests may plug one in).
class RecordingRenderer : public IRenderer {
 public:
  RecordingRenderer(int w = 1920, int h = 1080) : width_(w), height_(h) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  void Resize(int w, int h) { width_ = w, height_ = h; }
  TextureId CreateTexture(const Bitmap& image) override;
  void UpdateTexture(TextureId id, const Bitmap& image) override;
  void UpdateTextureRows(TextureId id, const Bitmap& image, int firstRow, int rows) override;
  void DestroyTexture(TextureId id) override;
  std::optional<Bitmap> LoadImage(const std::string& path, std::string* error) override;
  void BeginFrame(Color clear) override;
  void Draw(const DrawCall& call) override;
  void DrawRect(TextureId texture, const Rect& source, const Rect& dest, Color tint, bool flipX, bool flipY) override;
  void EndFrame() override;
  std::optional<Bitmap> ReadPixels() override { return std::nullopt; }
  bool SavePng(const Bitmap& image, const std::string& path, std::string* error) override;

  struct RectDraw {
    TextureId texture;
    Rect source, dest;
    Color tint;
    bool flipX, flipY;
  };
  /// What the last finished frame drew, in order.
  const std::vector<RectDraw>& rects() const { return lastRects_; }
  const std::vector<DrawCall>& calls() const { return lastCalls_; }
  int frames() const { return frames_; }
  const Bitmap* texture(TextureId id) const;
  std::function<std::optional<Bitmap>(const std::string&, std::string*)> decoder;

 private:
  int width_, height_;
  std::vector<std::unique_ptr<Bitmap>> textures_;  // index = id - 1; null when destroyed
  std::vector<RectDraw> rects_, lastRects_;
  std::vector<DrawCall> calls_, lastCalls_;
  int frames_ = 0;
};

class NullSystem : public ISystem {
 public:
  std::string PersistentDataPath() override { return dataPath; }
  bool PersistentDataWritable() override { return dataWritable; }
  std::vector<std::string> PreferredLocales() override { return locales; }
  bool OpenURL(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }
  bool OpenContentPage(const std::string& path) override {
    openedPages.push_back(path);
    return true;
  }
  std::string dataPath;      // empty: preferences stay in memory
  bool dataWritable = true;  // false: as when another game holds the data folder
  std::vector<std::string> locales{"en-US"};
  std::vector<std::string> openedUrls;
  std::vector<std::string> openedPages;  // paths inside the content's pages folder
};

/// All null services together; platform() hands them to an Engine.
struct NullPlatform {
  ManualClock clock;
  ScriptedInput input;
  RecordingRenderer renderer;
  NullSystem system;
  NullTextShaper text;
  NullAudio audio{&clock};
  Platform platform() { return Platform{&clock, &input, &renderer, &system, &audio, &text, nullptr}; }
};

}  // namespace engine::null
