/*
 * Takes level ids apart at the underscores and swaps their mode. Read checks the character and
 * mode names, while Stage and WithMode accept any text.
 */
#include "Scripts/LevelId.h"

#include "engine/core/Log.h"

namespace LevelId {

// The result has at least one element: "" gives one empty segment, and "a__b" gives "a", "" and
// "b".
std::vector<std::string> Split(const std::string& id) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t p = id.find('_', start);
    out.push_back(id.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

std::optional<LevelIdParts> Read(const std::string& id) {
  auto seg = Split(id);
  // Segments after the third are ignored.
  if (seg.size() < 3) {
    engine::Log::Error("Level id '" + id + "' does not have three segments");
    return std::nullopt;
  }
  auto c = ParseCharacterName(seg[0]);
  auto m = ParseGameModeName(seg[2]);
  if (!c || !m) {
    // When both names are unknown, the message mentions the character.
    engine::Log::Error("Level id '" + id + "' names no " + (c ? "game mode" : "character"));
    return std::nullopt;
  }
  return LevelIdParts{*c, seg[1], *m};
}

std::string Stage(const std::string& id) {
  auto seg = Split(id);
  return seg.size() > 1 ? seg[1] : std::string();
}

// Without an underscore the result is the mode's name alone.
std::string WithMode(const std::string& id, GameModeName mode) {
  size_t last = id.rfind('_');
  return (last == std::string::npos ? std::string() : id.substr(0, last + 1)) + ToString(mode);
}

}  // namespace LevelId
