/*
 * Checks a page path character by character, then step by step, and returns the file it names or
 * an empty string with the reason.
 */
#include "engine/platform/ContentPages.h"

namespace engine {

namespace {
bool PathCharacter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '/';
}

std::string Refused(std::string* why, const char* reason) {
  // why may be null, and it is written only on refusal, so callers should test the returned
  // string.
  if (why) *why = reason;
  return {};
}
}  // namespace

std::string ContentPageFile(const std::string& path, std::string* why) {
  if (path.empty()) return Refused(why, "the path is empty");
  if (path.front() == '/') return Refused(why, "the path is absolute");
  for (unsigned char c : path)
    if (!PathCharacter(c)) return Refused(why, "the path holds a character other than letters, digits, - _ . /");
  // Every step but a folder path's last (empty) one must name something inside the folder.
  for (size_t start = 0; start < path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string step = path.substr(start, end - start);
    // For "help/" the loop ends after "help", as start then equals the size, so the last slash
    // passes; "a//b" yields an empty step and is refused.
    if (step.empty()) return Refused(why, "the path has an empty step");
    if (step == "." || step == "..") return Refused(why, "the path steps out of its folder");
    start = end + 1;
  }
  return path.back() == '/' ? path + "index.html" : path;
}

}  // namespace engine
