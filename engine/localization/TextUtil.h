#pragma once
// ASCII-only text helpers for table headings and locale tags, which are ASCII by definition;
// locale-aware comparisons of player-visible text belong elsewhere.
#include <string>
#include <string_view>

namespace engine::text {

constexpr char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ToLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ToLowerAscii(c);
  return out;
}

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  return true;
}

/// Whether `word` is one of the blank-separated words of `words` (exact, letter case counted).
constexpr bool HasWord(std::string_view words, std::string_view word) {
  if (word.empty()) return false;
  while (!words.empty()) {
    size_t cut = words.find(' ');
    if (words.substr(0, cut) == word) return true;
    words = cut == std::string_view::npos ? std::string_view() : words.substr(cut + 1);
  }
  return false;
}

inline std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace engine::text
