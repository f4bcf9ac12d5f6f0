#pragma once
// What the web build's C++ library (libc++ 14, as emscripten ships it) lacks of C++20 and the game
// uses: coroutines under their standard names, and floating-point from_chars. Only the web build
// sees this file: the coroutine name maps every user of <coroutine> here, and the two sources that
// parse decimals include it ahead of themselves.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <experimental/coroutine>
#include <string>
#include <system_error>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

namespace libcxx14_gaps {
// As the standard asks: no leading space or '+', no hexadecimal prefix in the general format, and
// the value left alone when the text is not a number or is out of range. The web build's C
// library runs in the "C" locale only, so strtod reads a '.' as every desktop does.
template <class F, class Convert>
from_chars_result FromChars(const char* first, const char* last, F& value, Convert convert) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || *p == ' ' || *p == '+' || (*p >= '\t' && *p <= '\r')) return {first, errc::invalid_argument};
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) last = p + 1;
  std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  F parsed = convert(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc()};
}
}  // namespace libcxx14_gaps

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return libcxx14_gaps::FromChars(first, last, value, [](const char* s, char** e) { return strtof(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return libcxx14_gaps::FromChars(first, last, value, [](const char* s, char** e) { return strtod(s, e); });
}
}  // namespace std
