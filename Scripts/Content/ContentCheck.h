#pragma once
// What `peekfind --check` proves of a content folder: every data file and table reads as the
// game reads it, every picture and sound decodes, the level rules hold (ids, stages, modes,
// objectives), every placement lies inside its background, and no object drawn above an object
// to find covers that object's middle (a tap there would find the other one, or nothing); every
// piece of scenery stands on its background, the foreground hides no more than a part of an object
// to find and never its middle, the sounds of taps name sounds of the catalogue, and the pages it
// ships for grown-ups are there.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Scripts/SceneLevelInfo.h"
#include "engine/platform/Platform.h"

class GameContent;

/// At most this share of an object to find (of its picture's opaque pixels) may lie behind the
/// foreground's opaque pixels.
inline constexpr float kMaxFrontCover = 0.40f;
/// The middle of an object, which the foreground never hides: a disc around its pivot of this
/// share of its picture's side.
inline constexpr float kFrontMiddle = 0.06f;

/// The play screen's button columns stand in its corners beside the picture's edge, at the right,
/// or at the left where the interface reads from right to left: the hint button above, the zoom
/// buttons below. Each is its width and height (its margins, and the hint button's breathing,
/// included) in 1080ths of the screen's height; at the widest view the picture's height fills the
/// screen, so they hide the most of it there. An object to find keeps out of them on both sides,
/// since a level is the same in every language.
struct ButtonCorner {
  float width, height;
  bool top;
};
inline constexpr ButtonCorner kButtonCorners[] = {{171, 171, true}, {147, 404, false}};

/// A piece of the foreground as the check measures it: its decoded picture and its placement.
struct FrontPieceRef {
  const engine::Bitmap* pixels = nullptr;
  engine::Vector2 position, scale;
  bool flipX = false;
};

struct FrontCover {
  float share = 0;            // of the object's opaque pixels, those behind an opaque pixel of a piece
  bool middleHidden = false;  // some point of its middle lies behind a piece
};

/// How much of placed object `p`, whose picture is `sprite`, the pieces `front` hide.
FrontCover MeasureFrontCover(const engine::Bitmap& sprite, const SceneLevelInfo::SceneItemInfo& p,
                             const std::vector<FrontPieceRef>& front);

/// Decoders of whole files, supplied by the platform; both are called from several threads at once.
struct ContentDecoders {
  std::function<std::optional<engine::Bitmap>(const std::string& path, std::string* error)> picture;
  std::function<bool(const std::string& path, std::string* error)> sound;
  int threads = 8;  // at most
};

/// The checks of a content folder; each problem names the file and what is wrong. `levelCount`
/// receives the number of levels read.
std::vector<std::string> CheckContentFolder(const std::string& dir, const ContentDecoders& decoders,
                                            size_t* levelCount = nullptr);

/// The level rules over what was read (ids, stages, modes, objectives); appends each problem found.
void CheckLevelRules(const GameContent& content, std::vector<std::string>& problems);

/// The file checks: every picture the content names and every file of `soundFiles` decodes,
/// every placement lies inside its background, no object drawn above an object to find covers
/// that object's middle, the foreground hides at most kMaxFrontCover of an object to find and
/// never its middle, and every piece of scenery stands on its background.
void CheckContentFiles(const GameContent& content, const ContentDecoders& decoders,
                       const std::vector<std::string>& soundFiles, std::vector<std::string>& problems);

/// The pages for grown-ups that the content ships (opened when it names no web host) are there.
void CheckShippedPages(const std::string& dir, std::vector<std::string>& problems);
/// The sounds of taps (the items' tapSound, the scenery's sound) are in the catalogue, whose names
/// `catalogue` holds in lower case.
void CheckSoundNames(const GameContent& content, const std::set<std::string>& catalogue,
                     std::vector<std::string>& problems);
