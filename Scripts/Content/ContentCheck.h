#pragma once
// What `peekfind --check` proves of a content folder: every data file and table reads as the
// game reads it, every picture and sound decodes, the level rules hold (ids, stages, modes,
// objectives), every placement lies inside its background, and no object drawn above an object
// to find covers that object's middle (a tap there would find the other one, or nothing); every
// piece of scenery stands on its background, the sounds of taps name sounds of the catalogue, and the
// pages it ships for grown-ups are there.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

class GameContent;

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
/// that object's middle, and every piece of scenery stands on its background.
void CheckContentFiles(const GameContent& content, const ContentDecoders& decoders,
                       const std::vector<std::string>& soundFiles, std::vector<std::string>& problems);

/// The pages for grown-ups that the content ships (opened when it names no web host) are there.
void CheckShippedPages(const std::string& dir, std::vector<std::string>& problems);
/// The sounds of taps (the items' tapSound, the scenery's sound) are in the catalogue, whose names
/// `catalogue` holds in lower case.
void CheckSoundNames(const GameContent& content, const std::set<std::string>& catalogue,
                     std::vector<std::string>& problems);
