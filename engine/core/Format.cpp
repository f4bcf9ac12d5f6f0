/*
 * Fills the numbered holes of a pattern in one pass from left to right. Inserted arguments are not
 * scanned again, so braces inside them come out unchanged.
 */
#include "engine/core/Format.h"

namespace engine::detail {

std::string FormatArgs(std::string_view p, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(p.size() + 16);
  for (size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (c == '{' && i + 1 < p.size() && p[i + 1] == '{') {
      out += '{';
      ++i;
    } else if (c == '}' && i + 1 < p.size() && p[i + 1] == '}') {
      out += '}';
      ++i;
    } else if (c == '{') {
      size_t close = p.find('}', i);
      if (close == std::string_view::npos) {
        out.append(p.substr(i));
        break;
      }
      std::string_view inner = p.substr(i + 1, close - i - 1);
      // Only the number counts: "{0:F2}" and "{0,5}" both insert argument 0 as it is.
      size_t colon = inner.find_first_of(":,");
      std::string_view num = inner.substr(0, colon);
      size_t idx = 0;
      bool ok = !num.empty();
      for (char d : num) {
        if (d < '0' || d > '9') ok = false;
        else idx = idx * 10 + static_cast<size_t>(d - '0');
      }
      // A hole without a usable index stays as written: "{2}" with two arguments prints "{2}".
      if (ok && idx < args.size()) out += args[idx];
      else out.append(p.substr(i, close - i + 1));
      i = close;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace engine::detail
