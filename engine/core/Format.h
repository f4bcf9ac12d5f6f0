#pragma once
// Composite formatting with numbered holes: Format("Stage: (i[{0}] Count[{1}])", 2, 5).
// Booleans print as True/False and floats in their shortest round-trip form.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
inline std::string ToText(bool v) { return v ? "True" : "False"; }
inline std::string ToText(const char* v) { return v ? v : ""; }
inline std::string ToText(std::string_view v) { return std::string(v); }
inline std::string ToText(const std::string& v) { return v; }
inline std::string ToText(char v) { return std::string(1, v); }
template <typename T>
std::string ToText(const T& v) {
  std::ostringstream os;
  os << v;
  return os.str();
}
std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args);
}  // namespace detail

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return detail::FormatArgs(pattern, {detail::ToText(args)...});
}

}  // namespace engine
