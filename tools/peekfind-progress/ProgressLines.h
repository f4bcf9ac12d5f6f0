#pragma once
// The text form of the progress graph: one line per entry, "id|wasCompleted|objectivesCount|items",
// "null" for a null id and "-" for a null list.
#include <istream>
#include <ostream>
#include <string>

#include "Scripts/Managers/GameData.h"

namespace progress_lines {

void Write(const GameData& data, std::ostream& out);
/// Parses lines into `out`; false with "line N: ..." in `error` on the first bad line.
bool Read(std::istream& in, GameData& out, std::string& error);

}  // namespace progress_lines
