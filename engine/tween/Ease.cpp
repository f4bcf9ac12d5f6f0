/*
 * Evaluates eases and converts them to and from their names. The name table is indexed by the
 * enum's value, so both must keep the same order; an out-of-range value yields "Unknown".
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/EaseFunctions.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};

// Drops '-', '_' and spaces and lowers the rest. The cast to unsigned char is needed because
// std::tolower is undefined for negative char values.
std::string Folded(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '-' && c != '_' && c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

float Evaluate(Ease ease, float t) { return tween_detail::EaseEval(ease, t); }

std::string_view EaseName(Ease ease) {
  auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

Ease EaseFromName(std::string_view name) {
  std::string want = Folded(name);
  // Both sides are folded, so "out-quad" becomes "outquad" and matches index 5, Ease::OutQuad.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (Folded(kNames[i]) == want) return static_cast<Ease>(i);
  Log::Warning("Tween: unknown ease \"" + std::string(name) + "\", using Linear");
  return Ease::Linear;
}

}  // namespace engine
