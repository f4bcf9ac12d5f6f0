/*
 * Turns a progress graph into text, one line per entry, and back. Reading takes each line through
 * one parser, which splits it from the right, checks each number in full and gives a reason on
 * failure; the caller adds the line number. Writing emits the same fields in the same order, so
 * the two sides must change together.
 */
#include "tools/peekfind-progress/ProgressLines.h"

#include <charconv>
#include <string_view>

namespace progress_lines {
namespace {

bool ParseInt(std::string_view text, int32_t& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it can't use, so without the end check "12x" would
  // pass as 12.
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseLine(std::string_view line, GameData::LevelProgress& entry, std::string& why) {
  // The id may itself hold '|'; the three fields after it never do.
  size_t c = line.rfind('|');
  // With "a|b|1|3|5,7" the bars found are c = 7, b = 5, a = 3, leaving "a|b" as the id. The zero
  // checks matter because c - 1 would wrap round and find the same bar again.
  size_t b = c == std::string_view::npos || c == 0 ? std::string_view::npos : line.rfind('|', c - 1);
  size_t a = b == std::string_view::npos || b == 0 ? std::string_view::npos : line.rfind('|', b - 1);
  if (a == std::string_view::npos) {
    why = "expected id|wasCompleted|objectivesCount|itemObjective";
    return false;
  }
  std::string_view id = line.substr(0, a);
  std::string_view completed = line.substr(a + 1, b - a - 1);
  std::string_view count = line.substr(b + 1, c - b - 1);
  std::string_view items = line.substr(c + 1);
  if (id != "null") entry.id = std::string(id);
  if (completed != "0" && completed != "1") {
    why = "wasCompleted must be 0 or 1, not '" + std::string(completed) + "'";
    return false;
  }
  entry.wasCompleted = completed == "1";
  if (!ParseInt(count, entry.objectivesCount)) {
    why = "objectivesCount '" + std::string(count) + "' is not a 32-bit integer";
    return false;
  }
  // "-" leaves the list null, while nothing after the last bar gives an empty list.
  if (items == "-") return true;
  entry.itemObjective.emplace();
  while (!items.empty()) {
    size_t comma = items.find(',');
    std::string_view item = items.substr(0, comma);
    int32_t value;
    if (!ParseInt(item, value)) {
      why = "item '" + std::string(item) + "' is not a 32-bit integer";
      return false;
    }
    entry.itemObjective->push_back(value);
    // On the last item npos + 1 would wrap to 0, remove nothing and loop forever.
    if (comma == std::string_view::npos) break;
    items.remove_prefix(comma + 1);
    if (items.empty()) {
      why = "the item list ends with a comma";
      return false;
    }
  }
  return true;
}

}  // namespace

void Write(const GameData& data, std::ostream& out) {
  if (!data.allLevelData) return;
  std::string line;
  for (const GameData::LevelProgress& entry : *data.allLevelData) {
    line = entry.id ? *entry.id : "null";
    line += entry.wasCompleted ? "|1|" : "|0|";
    line += std::to_string(entry.objectivesCount);
    line += '|';
    if (!entry.itemObjective) {
      line += '-';
    } else {
      for (size_t i = 0; i < entry.itemObjective->size(); ++i) {
        if (i) line += ',';
        line += std::to_string((*entry.itemObjective)[i]);
      }
    }
    line += '\n';
    out << line;
  }
}

bool Read(std::istream& in, GameData& out, std::string& error) {
  GameData data;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are skipped but still counted, so error numbers match the input.
    if (line.empty()) continue;
    GameData::LevelProgress entry;
    std::string why;
    if (!ParseLine(line, entry, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    data.allLevelData->push_back(std::move(entry));
  }
  // Assigned only once every line has parsed, so a failure leaves the caller's data untouched.
  out = std::move(data);
  return true;
}

}  // namespace progress_lines
