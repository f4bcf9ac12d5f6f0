#pragma once
// Loading sprites. A picture file is decoded once per engine (through the platform renderer) and
// the sprite is shared by every holder; later loads of the same file with the same import
// settings return the same sprite.
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"

namespace engine {

/// How a picture becomes a sprite.
struct SpriteImport {
  float pixelsPerUnit = 100.0f;
  Vector2 pivot{0.5f, 0.5f};  // 0..1 within the picture, origin bottom-left
  Vector4 border;             // 9-slice borders in pixels (left, bottom, right, top)
  /// Whether the decoded picture stays beside the texture (outline tracing reads it). A picture
  /// that is only drawn lets go of it once its texture exists: a background's is 23 MB.
  bool keepPixels = true;
};

class Sprites {
 public:
  /// The sprite of a picture file (PNG). A relative path that does not exist as given is looked
  /// up under the application's content folder. A file that cannot be read logs one error naming
  /// it and yields null (later loads of it return null without logging again).
  static SpritePtr Load(const std::string& path, const SpriteImport& import = {});
  /// Starts decoding a picture file away from the frame (PictureQueue), so that a later Load of
  /// it only makes the texture. Nothing is done for a file already loaded.
  static void DecodeAhead(const std::string& path, const SpriteImport& import = {});
  /// Whether a Load of `path` with `import` would return a sprite already made (or a failure
  /// already reported) rather than decode the file.
  static bool IsLoaded(const std::string& path, const SpriteImport& import = {});
  /// Whether every picture asked for by DecodeAhead is decoded (or has failed).
  static bool DecodedAhead();
  /// Makes the sprites (textures) of the pictures decoded ahead so far, in the order they were
  /// asked for, for up to `budgetSeconds` (at least one), so that each decoded picture not kept
  /// beside its texture is freed at once rather than held until every other one is decoded. A
  /// large picture (a background) is written into its texture a strip at a time over as many
  /// calls as its budget needs, and the pictures after it wait for it. Returns whether every
  /// picture asked for is loaded. A later Load of them returns the sprite (one still being written
  /// is finished at once).
  static bool LoadDecodedAhead(double budgetSeconds);
  /// Forgets the pictures decoded ahead and not loaded yet (those of a level the player left
  /// before it was shown).
  static void DropDecodedAhead();
  /// How many pictures are asked for by DecodeAhead and not loaded yet.
  static size_t decodedAheadCount();
  /// A sprite over pixels already in memory (generated pictures, tests); not cached. Its texture
  /// is released when the last holder lets go, if the engine that made it still runs.
  static SpritePtr FromBitmap(Bitmap image, std::string name, const SpriteImport& import = {});
  /// The same over pixels kept elsewhere too: the sprite shares them (when it keeps its pixels)
  /// rather than holding a copy of its own.
  static SpritePtr FromPixels(std::shared_ptr<const Bitmap> image, std::string name, const SpriteImport& import = {});
  /// A sprite over a region (pixels, origin top-left) of another sprite's picture and texture.
  static SpritePtr FromRegion(const SpritePtr& sheet, Rect region, std::string name, const SpriteImport& import = {});
  /// Lets go of a sprite's decoded picture and keeps its texture, for a picture whose outline is
  /// traced already (Outlines keeps it while the sprite lives) and whose pixels nothing else reads:
  /// a later outline of it with other settings is its rectangle.
  static void LetGoOfPixels(const SpritePtr& sprite);
  /// Forgets every cached sprite of the running engine (holders keep theirs).
  static void ClearCache();
  /// Forgets the cached sprites nobody else holds any more, so their pictures and textures are
  /// freed; a later load reads the file again. Returns how many were let go.
  static size_t ReleaseUnused();
  static size_t cachedCount();
};

}  // namespace engine
