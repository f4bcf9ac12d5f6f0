#pragma once
// Pictures drawn large on the software renderer, kept at the size they are drawn.
//
// SDL's software renderer scales a copy every time it is drawn: for a background several times
// the screen's size, drawn smaller or larger at the camera's zoom, that means converting and
// filtering a screenful of texels and alpha-blending the result, every frame; the same for the
// stretched middle of a big panel or a dimming veil. Scaled pixels change only when the size a
// picture is drawn at (the zoom) or the picture itself changes, so they are made once, in tiles
// of the scaled picture as they come into view, and each frame only copies them, unscaled (and
// unblended where they are opaque).
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::sdl {

/// Bilinear scaling of 32-bit pixels (four 8-bit channels, any order): the texels `src` of a
/// picture (`pixels`, `pitch` bytes a row) scaled to `scaledW` x `scaledH`, of which the window of
/// `w` x `h` pixels at (`x0`, `y0`) of the scaled picture is written to `out`. Every window of one
/// scaled picture agrees with every other where they overlap, so tiles of it meet without a seam.
/// Returns whether every written pixel is opaque (the fourth byte 255).
bool ScaleWindow(const uint8_t* pixels, int pitch, const SDL_Rect& src, int scaledW, int scaledH, int x0, int y0, int w,
                 int h, uint8_t* out, int outPitch);

/// Blends one colour over the pixels of `area` (the part of it on the surface) of a 32-bit
/// surface, exactly as SDL's software renderer blends a filled rectangle, but far faster (SDL
/// fills a translucent rectangle pixel by pixel through its format's masks: a dimming veil over the
/// whole screen took more than half of a frame). False, having drawn nothing, for a surface that
/// is not 32 bits a pixel.
bool BlendFill(SDL_Surface* target, const SDL_Rect& area, const SDL_Color& color);

/// The same window as ScaleWindow, each pixel the texel nearest its centre: a rough stand-in
/// made in a fraction of the time, that agrees with every other window of the same picture too.
bool SampleWindow(const uint8_t* pixels, int pitch, const SDL_Rect& src, int scaledW, int scaledH, int x0, int y0,
                  int w, int h, uint8_t* out, int outPitch);

/// Multiplies `w` x `h` pixels of RGBA bytes by a tint (255 keeps a channel); true when the tint
/// made them less than opaque.
bool Tint(uint8_t* pixels, int pitch, int w, int h, const SDL_Color& tint);

class ScaledCopies {
 public:
  /// Copies kept scaled cover at least this many target pixels: smaller ones are cheap to scale
  /// and too many to keep.
  static constexpr int kMinPixels = 64 * 64;
  static constexpr int kTile = 256;  // target pixels a side
  /// The memory the tiles (and their spare textures) may hold, unless those drawn in the last
  /// frame need more: about two screens of 1280 x 720, the one in view and the edges panned past.
  static constexpr int64_t kBudgetBytes = 16 << 20;

  /// Target pixels a frame may scale in kept tiles (about 7 ms on a laptop core): a level's first
  /// view needs several times that, in one frame. The tiles beyond it are drawn this frame from
  /// the nearest texels (a frame or two looks a little rough) and made properly in the next ones.
  static constexpr int64_t kMakePixelsPerFrame = 16 * kTile * kTile;

  /// `targetFormat`: the pixel format of what the renderer draws into. The kept pixels are in its
  /// order of colours (with alpha), so that SDL copies them as they are, without converting each
  /// pixel (a window's surface is usually XRGB, the pictures RGBA).
  explicit ScaledCopies(SDL_Renderer* renderer, Uint32 targetFormat = SDL_PIXELFORMAT_RGBA32);
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  /// Draws the texels `s` of `t` over `d` (target pixels, origin top-left, not mirrored) in a
  /// tint from its kept scaled copy (in that tint), making the tiles that are missing. False, having drawn
  /// nothing, when that is not a copy it keeps: unscaled and untinted, small, or of a texture
  /// whose pixels cannot be read (the software renderer's streaming textures are its own pixels).
  bool Draw(SDL_Texture* t, const SDL_Rect& s, const SDL_FRect& d, const SDL_Color& tint);
  /// Draws six vertices (target pixels, origin top-left) of `t` that are two triangles covering a
  /// turned or sheared rectangle of texels in one colour, as an image kept of it at that shape
  /// (made the first time, with its edges smoothed), placed on whole pixels. False, having drawn
  /// nothing, when the vertices are not such a rectangle or it is small or huge.
  bool DrawTurned(SDL_Texture* t, const SDL_Vertex* v);
  /// The texture's pixels changed, or it is going away: its scaled copies are stale.
  void Forget(SDL_Texture* t);
  /// A frame starts. A frame that is kept (a screenshot) is drawn whole: every tile in view made
  /// properly, whatever it costs.
  void BeginFrame(bool whole) { whole_ = whole; }
  /// Called once a frame is finished: copies not drawn for a while, and tiles far out of view
  /// beyond a budget, are let go.
  void EndFrame();
  /// The pixels a frame may scale (kMakePixelsPerFrame unless changed).
  int64_t makePixelsPerFrame = kMakePixelsPerFrame;

  /// Tiles made so far (each made when it came into view at a size not kept yet).
  int64_t tilesMade() const { return tilesMade_; }
  /// Tiles drawn from their nearest texels so far, for want of time in their frame.
  int64_t tilesRough() const { return tilesRough_; }
  /// Target pixels scaled in kept tiles in the frame drawn last.
  int64_t pixelsMadeLastFrame() const { return madeLastFrame_; }
  /// Target pixels held now, in all kept copies.
  int64_t pixelsHeld() const;
  /// Bytes held now by the kept copies' tiles and the spare tile textures.
  int64_t bytesHeld() const;

 private:
  struct Tile {
    int col = 0, row = 0;
    SDL_Texture* texture = nullptr;
    bool made = false, opaque = false;
    bool rough = false;  // drawn from the nearest texels, to be made properly
    uint64_t usedFrame = 0;
  };
  /// One picture's texels at one size.
  struct Copy {
    SDL_Texture* source = nullptr;
    SDL_Rect src{};
    SDL_Color tint{};
    int w = 0, h = 0;          // the scaled size
    int tileW = 0, tileH = 0;  // its tiles' size: kTile, or the whole of a shorter side
    std::vector<Tile> tiles;
    uint64_t usedFrame = 0;
  };
  /// A turned rectangle's image: its shape (the corner at texture coordinates `uv0`, and the
  /// edges towards `uv1.x` and `uv1.y`), tint, and where the image starts from that corner.
  struct Turned {
    SDL_Texture* source = nullptr;
    SDL_FPoint uv0{}, uv1{}, edgeU{}, edgeV{};
    SDL_Color tint{};
    SDL_Texture* image = nullptr;
    int dx = 0, dy = 0, w = 0, h = 0;
    bool rough = false;  // painted from the nearest texels, to be painted properly
    uint64_t usedFrame = 0;
  };
  Turned* TurnedFor(SDL_Texture* t, SDL_FPoint uv0, SDL_FPoint uv1, SDL_FPoint edgeU, SDL_FPoint edgeV,
                    const SDL_Color& tint);
  Copy* CopyFor(SDL_Texture* t, const SDL_Rect& s, const SDL_FRect& d, const SDL_Color& tint);
  Tile* TileAt(Copy& c, int col, int row);
  void Drop(std::vector<Tile>& tiles);
  SDL_Texture* TakeTexture(int w, int h);
  void KeepWithinBudget();

  /// The kept pixels' format; `swapRedBlue_` when it is the pictures' with red and blue swapped.
  void ToKeptOrder(uint8_t* pixels, int pitch, int w, int h) const;

  SDL_Renderer* renderer_;
  Uint32 keptFormat_ = SDL_PIXELFORMAT_RGBA32;
  bool swapRedBlue_ = false;
  std::vector<Copy> copies_;
  std::vector<Turned> turned_;
  std::vector<SDL_Texture*> spare_;  // whole tile textures of dropped tiles, for the next ones
  uint64_t frame_ = 1;
  int64_t tilesMade_ = 0, tilesRough_ = 0;
  int64_t madeThisFrame_ = 0, madeLastFrame_ = 0;
  bool whole_ = false;
};

}  // namespace engine::sdl
