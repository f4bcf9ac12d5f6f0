#pragma once
// The services a backend provides to the engine. The SDL backend implements them on a real window
// (or off-screen); the null backend implements them with no output, a manual clock and scripted input.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Input

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left, y up
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Unknown, Escape, Space, Return, Backspace, Left, Right, Up, Down, I, A, B, C, D, F, P, R, S };

/// This frame's input. The primary pointer is the mouse, or on touch screens the first touch; a
/// tap is reported once through the pointer (the backend drops the mouse events a touch synthesises).
struct InputState {
  bool pointerDown = false;    // primary button pressed this frame
  bool pointerHeld = false;    // primary button held (true in the press frame too)
  bool pointerUp = false;      // primary button released this frame
  Vector2 pointerPosition;     // screen pixels, origin bottom-left
  std::vector<Touch> touches;  // current touches, in touch order
  std::vector<Key> keysDown;   // keys pressed this frame
  float scrollDelta = 0;       // mouse wheel, positive away from the user
  bool quitRequested = false;
  bool paused = false;   // app went to the background this frame
  bool resumed = false;  // app came back this frame
};

class IInput {
 public:
  virtual ~IInput() = default;
  /// Fills `state` with this frame's input (the previous frame's edges cleared).
  virtual void Poll(InputState& state) = 0;
};

// ---------------------------------------------------------------------------------------------
// Time

class IClock {
 public:
  virtual ~IClock() = default;
  /// Seconds since an arbitrary start, monotonic.
  virtual double Now() = 0;
};

// ---------------------------------------------------------------------------------------------
// Drawing

using TextureId = uint32_t;  // 0 = none

/// 8-bit RGBA pixels, rows top to bottom.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

struct Vertex {
  Vector2 position;  // screen pixels, origin bottom-left
  Vector2 uv;        // 0..1, origin top-left of the texture
  Color color;
};

/// A textured (or plain, with texture 0) triangle list drawn in order.
struct DrawCall {
  TextureId texture = 0;
  std::vector<Vertex> vertices;  // 3 per triangle
  std::optional<Rect> clip;      // screen pixels, origin bottom-left
};

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  virtual int width() const = 0;  // output size in pixels
  virtual int height() const = 0;
  virtual TextureId CreateTexture(const Bitmap& image) = 0;
  virtual void UpdateTexture(TextureId id, const Bitmap& image) = 0;
  /// Writes `rows` rows of `image` from `firstRow` down into a texture of its size, so that a
  /// large picture can reach its texture a strip a frame. A backend that cannot write part of a
  /// texture writes all of it with the last strip.
  virtual void UpdateTextureRows(TextureId id, const Bitmap& image, int firstRow, int rows) {
    if (firstRow + rows >= image.height) UpdateTexture(id, image);
  }
  virtual void DestroyTexture(TextureId id) = 0;
  /// Decodes a PNG (or another format the backend reads) into pixels. May be called on a worker.
  virtual std::optional<Bitmap> LoadImage(const std::string& path, std::string* error) = 0;
  /// What a worker thread that used LoadImage runs just before it ends, so that the backend's
  /// libraries free what they keep per thread (an error message, say), which would otherwise be
  /// lost. It may run after the renderer is gone, so it holds nothing of it. None: nothing to free.
  virtual std::function<void()> ThreadStateCleanup() const { return {}; }
  virtual void BeginFrame(Color clear) = 0;
  virtual void Draw(const DrawCall& call) = 0;
  /// Fast path for an axis-aligned, untinted or tinted textured rectangle.
  virtual void DrawRect(TextureId texture, const Rect& source, const Rect& dest, Color tint, bool flipX,
                        bool flipY) = 0;
  virtual void EndFrame() = 0;
  /// The pixels of the last finished frame.
  virtual std::optional<Bitmap> ReadPixels() = 0;
  virtual bool SavePng(const Bitmap& image, const std::string& path, std::string* error) = 0;
};

// ---------------------------------------------------------------------------------------------
// Other services

class ISystem {
 public:
  virtual ~ISystem() = default;
  /// Folder where the game keeps its progress and preferences (created if missing).
  virtual std::string PersistentDataPath() = 0;
  /// Whether this game may write into that folder: not while another game holds it (this one
  /// then plays without saving, and the backend has said so).
  virtual bool PersistentDataWritable() { return true; }
  /// The device's preferred locales, most preferred first ("en-US", "zh-Hant-TW", ...).
  virtual std::vector<std::string> PreferredLocales() = 0;
  /// Opens a web page in the system browser (never through a shell).
  virtual bool OpenURL(const std::string& url) = 0;
  /// Opens a page shipped with the content in the system browser, by its path inside the
  /// content's pages folder ("privacy-policy/", "more-apps/googleplay.html"; see ContentPages.h):
  /// only the backend knows where that folder is, on a disk or beside a web page.
  virtual bool OpenContentPage(const std::string& path) = 0;
};

class IAudioOut;    // engine/platform/AudioOut.h
class ITextShaper;  // engine/platform/TextShaper.h
class IWebView;     // engine/platform/WebView.h

/// Everything a backend provides. Pointers stay valid for the engine's whole life; services a
/// backend lacks are null (the engine then does without).
struct Platform {
  IClock* clock = nullptr;
  IInput* input = nullptr;
  IRenderer* renderer = nullptr;
  ISystem* system = nullptr;
  IAudioOut* audio = nullptr;
  ITextShaper* text = nullptr;
  IWebView* webView = nullptr;
};

}  // namespace engine
