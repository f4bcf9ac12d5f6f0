/*
 * Feeds scripted input to the engine one poll at a time and keeps textures and draw records in
 * memory for tests to inspect. The input setters only store state; Poll copies it out, then resets
 * what must last one frame. Draws collect after BeginFrame and become visible through the
 * accessors once EndFrame swaps them out.
 */
#include "backends/null/NullPlatform.h"

#include <algorithm>

namespace engine::null {

void ScriptedInput::Poll(InputState& s) {
  s.pointerDown = down_;
  s.pointerUp = up_;
  // After a press, the frame of the release still reports held, because held_ drops only after
  // this copy. Press and release before one Poll give down, up and held together.
  s.pointerHeld = held_ || down_;
  s.pointerPosition = pos_;
  s.touches = touches_;
  // The state already has its copy, so Began is reported once and an ended touch is delivered
  // before it is dropped.
  for (auto& t : touches_)
    if (t.phase == TouchPhase::Began) t.phase = TouchPhase::Stationary;
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  s.keysDown = std::move(keys_);
  keys_.clear();
  // Not reset below: once requested, quitting is reported by every later Poll.
  s.quitRequested = quit_;
  s.paused = pause_;
  s.resumed = resume_;
  s.scrollDelta = scroll_;
  scroll_ = 0;
  if (up_) held_ = false;
  down_ = up_ = pause_ = resume_ = false;
}

void ScriptedInput::PressAt(Vector2 p) {
  pos_ = p;
  down_ = true;
  held_ = true;
}
void ScriptedInput::MoveTo(Vector2 p) { pos_ = p; }
void ScriptedInput::ReleaseAt(Vector2 p) {
  pos_ = p;
  up_ = true;
}

TextureId RecordingRenderer::CreateTexture(const Bitmap& image) {
  textures_.push_back(std::make_unique<Bitmap>(image));
  // The first id is 1, so 0 names no texture. Destroyed slots stay in the vector, which keeps
  // later ids valid.
  return static_cast<TextureId>(textures_.size());
}
void RecordingRenderer::UpdateTexture(TextureId id, const Bitmap& image) {
  if (id > 0 && id <= textures_.size() && textures_[id - 1]) *textures_[id - 1] = image;
}
void RecordingRenderer::UpdateTextureRows(TextureId id, const Bitmap& image, int firstRow, int rows) {
  Bitmap* t = id > 0 && id <= textures_.size() ? textures_[id - 1].get() : nullptr;
  if (!t || t->width != image.width || t->height != image.height || firstRow < 0 || rows <= 0 ||
      firstRow + rows > image.height)
    return;
  // The image holds the whole picture, so one offset serves both sides: at width 10, rows 2 to 4
  // are 120 bytes from byte 80.
  const size_t pitch = static_cast<size_t>(image.width) * 4;
  t->rgba.resize(pitch * static_cast<size_t>(image.height));
  std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(pitch * static_cast<size_t>(firstRow)),
              pitch * static_cast<size_t>(rows),
              t->rgba.begin() + static_cast<std::ptrdiff_t>(pitch * static_cast<size_t>(firstRow)));
}
void RecordingRenderer::DestroyTexture(TextureId id) {
  if (id > 0 && id <= textures_.size()) textures_[id - 1].reset();
}
const Bitmap* RecordingRenderer::texture(TextureId id) const {
  return id > 0 && id <= textures_.size() ? textures_[id - 1].get() : nullptr;
}

std::optional<Bitmap> RecordingRenderer::LoadImage(const std::string& path, std::string* error) {
  if (decoder) return decoder(path, error);
  // No decoder: a small opaque stand-in, so scenes build without real pictures.
  Bitmap img;
  img.width = img.height = 4;
  img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 255);
  return img;
}

void RecordingRenderer::BeginFrame(Color) {
  rects_.clear();
  calls_.clear();
}
void RecordingRenderer::Draw(const DrawCall& call) { calls_.push_back(call); }
void RecordingRenderer::DrawRect(TextureId t, const Rect& s, const Rect& d, Color c, bool fx, bool fy) {
  rects_.push_back({t, s, d, c, fx, fy});
}
void RecordingRenderer::EndFrame() {
  lastRects_.swap(rects_);
  lastCalls_.swap(calls_);
  ++frames_;
}
bool RecordingRenderer::SavePng(const Bitmap&, const std::string&, std::string* error) {
  if (error) *error = "the null renderer cannot write pictures";
  return false;
}

}  // namespace engine::null
