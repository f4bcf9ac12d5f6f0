#include "Scripts/UI_ItemSlotTextContainer.h"

#include <cctype>
#include <cmath>

#include "engine/core/Services.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// A blank before every capital that follows a word character.
std::string SpaceCapitals(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (i > 0 && c >= 'A' && c <= 'Z') {
      unsigned char prev = static_cast<unsigned char>(s[i - 1]);
      if (std::isalnum(prev) || prev == '_' || prev >= 0x80) out += ' ';
    }
    out += static_cast<char>(c);
  }
  return out;
}
}  // namespace

void UI_ItemSlotTextContainer::SetText(const std::string& msg) {
  std::string shown = SpaceCapitals(msg);
  for (auto& t : texts)
    if (t) t->SetText(shown);
  AsjustText();
}

void UI_ItemSlotTextContainer::AsjustText() {
  if (hlg) LayoutRebuilder::ForceRebuildLayoutImmediate(hlg->rectTransform());
  if (!mask || !hlg || texts.empty() || !texts[0]) return;
  Text* first = texts[0].get();
  isMovementActive = first->preferredWidth() > mask->rect().width;
  RectTransform* r = dynamic_cast<RectTransform*>(first->transform());
  midlePoint = (r ? r->rect().width : 0.0f) + hlg->spacing;
}

void UI_ItemSlotTextContainer::Update() {
  if (!isMovementActive || !hlg) return;
  currentPadding -= Time::deltaTime() * moveSpeed;
  if (currentPadding < -midlePoint) currentPadding = 0;
  hlg->padding.left = static_cast<int>(std::floor(currentPadding));
  LayoutRebuilder::ForceRebuildLayoutImmediate(hlg->rectTransform());
}
