/*
 * Sorts colour and alpha keys on entry, samples the two lists separately with one shared template
 * and joins the results into a single colour.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  SetKeys(std::move(colors), std::move(alphas));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  // The stable sort keeps keys of equal time in the order given, which decides the side of a hard
  // step each one colours.
  std::stable_sort(colors.begin(), colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphas.begin(), alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
  // Sample reads front() and back() unchecked, so neither list may stay empty.
  if (colors.empty()) colors = {{Color::white(), 0}};
  if (alphas.empty()) alphas = {{1, 0}};
  colorKeys_ = std::move(colors);
  alphaKeys_ = std::move(alphas);
}

namespace {
template <typename Key, typename Get>
auto Sample(const std::vector<Key>& keys, float t, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      float span = b.time - a.time;
      // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
      float f = span > 0 ? (t - a.time) / span : 1.0f;
      return get(a) + (get(b) - get(a)) * f;
    }
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  Color c = Sample(colorKeys_, t, [](const GradientColorKey& k) { return k.color; });
  // Replaces the alpha blended from the colour keys.
  c.a = Sample(alphaKeys_, t, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}

}  // namespace engine
