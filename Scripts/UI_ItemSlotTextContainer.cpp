#include "Scripts/UI_ItemSlotTextContainer.h"

#include <cctype>
#include <cmath>

#include "engine/core/Services.h"
#include "engine/core/Wiring.h"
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
  float window = mask->rect().width;
  float word = first->preferredWidth();
  isMovementActive = word > window;
  // The copies are as wide as the word itself, measured from the text: a label box narrower than
  // its word would let the word spill over the copy beside it and hide its first letters. A word
  // that fits is centred in a label as wide as the window.
  float width = isMovementActive ? std::ceil(word) : window;
  for (size_t i = 0; i < texts.size(); ++i) {
    Text* t = texts[i].get();
    if (!t) continue;
    if (auto* r = dynamic_cast<RectTransform*>(t->transform()))
      r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    if (i > 0) t->gameObject()->SetActive(isMovementActive);
  }
  currentPadding = 0;
  hlg->padding.left = 0;
  LayoutRebuilder::ForceRebuildLayoutImmediate(hlg->rectTransform());
  midlePoint = width + hlg->spacing;
  measuredWindow_ = window;
}

void UI_ItemSlotTextContainer::Start() {
  WIRING_REQUIRE(mask);
  WIRING_REQUIRE(hlg);
}

void UI_ItemSlotTextContainer::Update() {
  // The window takes its width from the bar's layout (and the screen) after the word was set.
  if (mask->rect().width != measuredWindow_) AsjustText();
  if (!isMovementActive) return;
  currentPadding -= Time::motionDeltaTime() * moveSpeed;
  if (currentPadding < -midlePoint) currentPadding = 0;
  hlg->padding.left = static_cast<int>(std::floor(currentPadding));
  LayoutRebuilder::ForceRebuildLayoutImmediate(hlg->rectTransform());
}
