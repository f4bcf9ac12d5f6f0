#include "Scripts/Menues/FriendsArc.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

using namespace engine;

float FriendsArc::SpreadFor(float width) const {
  if (halfSpread <= 0) return 1;
  return std::clamp((width * 0.5f - sideRoom) / halfSpread, 0.6f, 1.0f);
}

void FriendsArc::Update() {
  auto* parent = dynamic_cast<RectTransform*>(transform()->parent());
  if (!parent) return;
  float width = parent->rect().width;
  if (width == laidOutFor_) return;
  if (places_.empty())
    for (const auto& f : friends) {
      places_.push_back(f ? f->anchoredPosition() : Vector2{});
      sizes_.push_back(f ? f->sizeDelta() : Vector2{});
    }
  laidOutFor_ = width;
  float k = SpreadFor(width);
  // Neighbours stand a quarter of the spread apart; a friend takes 90 % of that, so that even at
  // the top of its breath (7 % larger) it never touches the next.
  float fit = std::min(1.0f, 0.9f * k * halfSpread * 0.5f / std::max(1.0f, sizes_.empty() ? 1.0f : sizes_[0].x));
  for (size_t i = 0; i < friends.size(); ++i) {
    RectTransform* f = friends[i].get();
    if (!f) continue;
    f->SetAnchoredPosition({places_[i].x * k, places_[i].y});
    f->SetSizeDelta(sizes_[i] * fit);
  }
}
