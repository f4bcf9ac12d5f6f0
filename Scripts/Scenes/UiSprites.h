#pragma once
// The interface's own simple pictures, drawn in code once per engine: rounded panels (9-sliced),
// discs, soft glows, ticks and stars. Sizes are in pixels of the picture.
#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"

namespace UiSprites {
/// A picture drawn from a shading function of the pixel position (x, y in pixels, y downwards),
/// antialiased by samples × samples per pixel. The pixels are drawn once per run under `key`
/// (Pixels); each engine makes its own sprite of them. Null while DrawAhead asks.
engine::SpritePtr Draw(const std::string& key, int width, int height,
                       const std::function<engine::Color(float x, float y)>& shade,
                       const engine::SpriteImport& import = {}, int samples = 4);

/// The pixels of a picture drawn in code under `key`: made by `make` once per run, or taken from
/// those drawn ahead (waiting for their drawing if it still runs). While DrawAhead runs its calls,
/// `make` is queued for a worker thread instead and null is returned.
std::shared_ptr<const engine::Bitmap> Pixels(const std::string& key, const std::function<engine::Bitmap()>& make);
/// Draws the pictures that `calls` asks for (through the functions here and any that draw through
/// Pixels) on a worker thread, so that a scene built later only makes their textures; those drawn
/// already are not drawn again. Without threads to spare, DrawnAhead draws one at each ask.
void DrawAhead(const std::function<void()>& calls);
/// Whether every picture asked for by DrawAhead is drawn.
bool DrawnAhead();

// Shape tests for shading functions (any units).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by);
bool InTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy);

/// White rounded rectangle with 9-slice borders of `radius`.
engine::SpritePtr RoundedRect(int radius = 32);
/// White filled circle.
engine::SpritePtr Disc(int diameter = 128);
/// White ring.
engine::SpritePtr Ring(int diameter = 128, int thickness = 12);
/// White disc whose alpha falls off softly to the edge.
engine::SpritePtr SoftDisc(int diameter = 128);
/// A white ring of light: brightest at 0.78 of the radius, fading softly inwards and outwards.
engine::SpritePtr GlowRing(int diameter = 256);
/// A tick mark on a green disc.
engine::SpritePtr Tick(int size = 96);
/// A white five-pointed star.
engine::SpritePtr Star(int size = 64);
/// Simple white icons: a house (home), a play triangle (next), a magnifier (hint).
engine::SpritePtr HomeIcon(int size = 128);
engine::SpritePtr NextIcon(int size = 128);
engine::SpritePtr HintIcon(int size = 128);
/// White zoom icons: a plus, a minus, and four corners of a frame (the whole picture).
engine::SpritePtr PlusIcon(int size = 128);
engine::SpritePtr MinusIcon(int size = 128);
engine::SpritePtr WholePictureIcon(int size = 128);
/// A white open book with a round sticker and a star cut out of its pages (the sticker album).
engine::SpritePtr AlbumIcon(int size = 128);
/// Dark all over but a soft round hole one unit across in the middle (the picture is 32 units).
engine::SpritePtr Darkness();
/// One white pixel (plain rectangles, masks).
engine::SpritePtr White();
/// Forgets the pictures (the next engine draws them again).
void Reset();
}  // namespace UiSprites
