#pragma once
// The SDL2 backend: a resizable window, or (headless) an off-screen software renderer with no
// window at all, so screenshots and whole-game runs work on a machine without a display.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Files.h"
#include "engine/platform/Platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace engine::sdl {

class ScaledCopies;

struct SdlOptions {
  bool headless = false;
  int width = 1280, height = 720;  // window size, or the off-screen frame size
  bool fullscreen = false;
  /// The window starts hidden, for its place to be set (PlaceWindow) before it is shown.
  bool startHidden = false;
  std::string title = "Peek & Find";
  std::string dataDir;                // empty: the platform's per-user folder
  std::string language;               // empty: the device's preferred locales
  std::string iconPath;               // window icon (PNG), optional
  std::vector<std::string> fontDirs;  // searched for fonts before the system's folders
  /// Where the content's pages are, as the start of their addresses: "file://<content>/pages/" for
  /// a content folder on disk, "" for pages served beside the web page the game runs in. Unset:
  /// there are none, and no content page opens.
  std::optional<std::string> pagesBase;
};

/// PNG files through SDL2_image; usable without a running renderer.
std::optional<Bitmap> LoadImageFile(const std::string& path, std::string* error);
bool SavePngFile(const Bitmap& image, const std::string& path, std::string* error);

class SdlRenderer : public IRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* offscreen);
  ~SdlRenderer() override;
  int width() const override;
  int height() const override;
  TextureId CreateTexture(const Bitmap& image) override;
  void UpdateTexture(TextureId id, const Bitmap& image) override;
  void UpdateTextureRows(TextureId id, const Bitmap& image, int firstRow, int rows) override;
  void DestroyTexture(TextureId id) override;
  std::optional<Bitmap> LoadImage(const std::string& path, std::string* error) override;
  std::function<void()> ThreadStateCleanup() const override;
  void BeginFrame(Color clear) override;
  void Draw(const DrawCall& call) override;
  void DrawRect(TextureId texture, const Rect& source, const Rect& dest, Color tint, bool flipX, bool flipY) override;
  void EndFrame() override;
  std::optional<Bitmap> ReadPixels() override;
  bool SavePng(const Bitmap& image, const std::string& path, std::string* error) override;

  /// Keep the pixels of the next finished frame (a window's frame is gone once presented).
  void CaptureNextFrame() { captureNext_ = true; }
  SDL_Renderer* raw() const { return renderer_; }
  /// The SDL texture behind an id (null when none), for drawing it by plain SDL calls.
  SDL_Texture* texture(TextureId id) const;
  /// The pictures kept at the size they are drawn (software renderer only, else null).
  const ScaledCopies* scaledCopies() const { return scaled_.get(); }
  ScaledCopies* scaledCopies() { return scaled_.get(); }

 private:
  void SetClip(const std::optional<Rect>& clip);
  /// The surface the software renderer draws into (off screen, or the window's), for drawing
  /// into it directly; null when there is none to be had.
  SDL_Surface* Target() const;
  /// An empty texture for pictures of this size, blended and filtered.
  SDL_Texture* NewTexture(int w, int h);
  /// One textured copy in a tint (target origin top-left); on the software renderer only the
  /// pieces on the target are sent.
  void Copy(SDL_Texture* t, const SDL_Rect& s, const SDL_FRect& d, Color tint, bool flipX, bool flipY);
  SDL_Renderer* renderer_;
  SDL_Surface* offscreen_;       // headless target, or null
  std::vector<void*> textures_;  // SDL_Texture*, index = id - 1
  std::optional<Bitmap> captured_;
  bool captureNext_ = false;
  bool clipSet_ = false;
  bool software_ = false;
  std::unique_ptr<ScaledCopies> scaled_;
};

/// A piece of a copy along one axis: target pixels [d0, d0 + dl) show texels [s0, s0 + sl).
struct CopySpan {
  float d0 = 0, dl = 0;
  int s0 = 0, sl = 0;
};

/// Cuts one axis of a copy to a target `limit` pixels long. The target span [d0, d0 + dl) shows
/// the texels [s0, s0 + sl), mirrored when `flip`. Gives up to three pieces that tile the visible
/// part on whole pixels: the whole texels that show, and on each cut side the one texel cut there,
/// over the part of it that shows. A copy wholly on the target stays one piece as it was; none
/// when nothing shows.
int ClipCopyAxis(float d0, float dl, int s0, int sl, bool flip, float limit, CopySpan (&out)[3]);

class SdlInput : public IInput {
 public:
  void Poll(InputState& state) override;
  /// True once after F11 or Alt+Enter was pressed (desktop habits for full screen); those presses
  /// reach the game as no key.
  bool TakeFullscreenToggle() { return std::exchange(fullscreenToggle_, false); }
  int windowWidth = 0, windowHeight = 0;  // for touch coordinates
  SDL_Renderer* renderer = nullptr;

 private:
  bool mouseHeld_ = false;
  Vector2 mousePos_;
  std::vector<Touch> touches_;
  bool touchHeld_ = false;
  bool fullscreenToggle_ = false;
};

/// A window's place on the desktop, in the desktop's coordinates (points, top-left origin).
struct WindowBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowBox&) const = default;
};

class SdlSystem : public ISystem {
 public:
  explicit SdlSystem(const SdlOptions& o);
  std::string PersistentDataPath() override { return dataPath_; }
  bool PersistentDataWritable() override { return writable_; }
  std::vector<std::string> PreferredLocales() override;
  bool OpenURL(const std::string& url) override;
  bool OpenContentPage(const std::string& path) override;

 private:
  bool Open(const std::string& address);
  std::string dataPath_;
  std::unique_ptr<files::FolderLock> lock_;  // held for the game's whole run
  bool writable_ = true;
  std::string language_;
  bool headless_ = false;
  std::optional<std::string> pagesBase_;
};

class SdlTextShaper;

class SdlClock : public IClock {
 public:
  double Now() override;
};

/// Owns SDL and every service of the backend.
class SdlPlatform {
 public:
  /// Initialises SDL; on failure `error()` says why and platform() has no renderer.
  explicit SdlPlatform(const SdlOptions& options);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  Platform platform();
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  SdlRenderer* renderer() { return renderer_.get(); }
  /// The audio service, once an audio backend is attached.
  void SetAudio(std::unique_ptr<IAudioOut, void (*)(IAudioOut*)> audio);
  void SetText(ITextShaper* text) { text_ = text; }
  const SdlOptions& options() const { return options_; }

  // The window (nothing happens without one, headless).
  /// The usable area of every display.
  std::vector<WindowBox> DisplayAreas() const;
  /// Gives the window this place (or its size, centred, when `centred`) and shows it.
  void PlaceWindow(const WindowBox& box, bool centred, bool fullscreen);
  /// Full screen on or off, at once; the windowed place is kept for the way back.
  void SetFullscreen(bool on);
  bool fullscreen() const;
  /// Where the window is (or was, before it went full screen) when it is not full screen.
  std::optional<WindowBox> WindowedBox();
  /// Toggles full screen when F11 or Alt+Enter was pressed since the last call.
  void FollowFullscreenKeys();
  /// Ends a frame's time: where nothing waits for the screen (a window drawn in software), sleeps
  /// until the screen's next frame is due, so a frame is not drawn that nobody sees.
  void PaceFrame();

 private:
  SdlOptions options_;
  std::string error_;
  SDL_Window* window_ = nullptr;
  std::optional<WindowBox> windowed_;
  double frameInterval_ = 0;     // seconds; 0 where presenting waits for the screen, or headless
  std::uint64_t nextFrame_ = 0;  // performance counter
  SDL_Renderer* sdlRenderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  SdlInput input_;
  SdlClock clock_;
  std::unique_ptr<SdlSystem> system_;
  std::unique_ptr<IAudioOut, void (*)(IAudioOut*)> audio_{nullptr, nullptr};
  std::unique_ptr<SdlTextShaper> ownText_;
  ITextShaper* text_ = nullptr;
};

}  // namespace engine::sdl
