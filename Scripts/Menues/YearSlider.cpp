/*
 * Converts vertical pointer movement into year steps. A press stores the origin, each drag event
 * moves the column or steps the year through AddValue, and the release rounds to the nearest row.
 * Pointer positions pass through ToCanvas first, so that they compare directly with row heights.
 */
#include "Scripts/Menues/YearSlider.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Wiring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

namespace {
float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }
}  // namespace

int YearSlider::CurrentYear() {
  if (currentYear) return currentYear();
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

void YearSlider::SetValue(int newValue) {
  value = newValue;
  RefreshLabels();
}

void YearSlider::AddValue(int addValue) {
  // A step that would pass the current year is dropped whole: at the current year +1 changes
  // nothing, while -1 still works.
  if (CurrentYear() < value + addValue) return;
  value += addValue;
  RefreshLabels();
}

void YearSlider::RefreshLabels() {
  for (size_t i = 0; i < texts.size(); ++i)
    if (Text* t = texts[i].get()) t->SetText(std::to_string(value + static_cast<int>(i) - 1));
}

Vector2 YearSlider::ToCanvas(Vector2 screen) const {
  Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  float scale = canvas && canvas->rootCanvas() ? canvas->rootCanvas()->scaleFactor() : 1.0f;
  // At scale 2, 200 screen pixels are 100 canvas units; a scale of 0 must not be divided by.
  return scale > 0 ? screen / scale : screen;
}

float YearSlider::RowHeight() const {
  RectTransform* c = container.get();
  if (!c || c->childCount() == 0) return 0;
  auto* first = dynamic_cast<RectTransform*>(c->GetChild(0));
  return first ? first->rect().height : 0;
}

void YearSlider::Start() { WIRING_REQUIRE(container); }

void YearSlider::BeginDrag(Vector2 pointer) { startMousePosition = pointer; }

void YearSlider::DragTo(Vector2 pointer) {
  if (!WIRED(container)) return;
  RectTransform* c = container.get();
  float d = pointer.y - startMousePosition.y;
  if (d > 0 && value >= CurrentYear()) return;
  float row = texts.empty() ? 0 : c->rect().height / static_cast<float>(texts.size());
  if (std::fabs(d) > row) {
    // This is the offset left by the previous drag event, and its sign gives the direction. With
    // rows of 100, a drag to 90 and then 110 adds one year.
    float offset = c->localPosition().y;
    if (offset != 0) AddValue(static_cast<int>(Sign(offset)));
    // Moves the origin to the pointer, so the next row is measured from here while the column
    // returns to 0 with its new labels.
    startMousePosition.y += d;
    d = 0;
  }
  c->SetLocalPosition({0, d, 0});
}

void YearSlider::EndDrag() {
  if (!WIRED(container)) return;
  RectTransform* c = container.get();
  float row = RowHeight();
  float offset = c->localPosition().y;
  if (std::fabs(offset) > row * 0.5f) {
    AddValue(static_cast<int>(Sign(offset)));
    // After a year step the labels have shifted by one row, so moving the column back by a row
    // keeps each year where it was seen: 60 with rows of 100 becomes -40, and the tween closes the
    // rest.
    c->SetLocalPosition({0, offset - Sign(offset) * row, 0});
  }
  Tweens::AnchorPosY(c, 0, 0.1f);
}

void YearSlider::OnPointerDown(PointerEventData& e) { BeginDrag(ToCanvas(e.position)); }
// Calls DragTo, not BeginDrag, so the distance covered since the press still counts.
void YearSlider::OnBeginDrag(PointerEventData& e) { DragTo(ToCanvas(e.position)); }
void YearSlider::OnDrag(PointerEventData& e) { DragTo(ToCanvas(e.position)); }
void YearSlider::OnPointerUp(PointerEventData&) { EndDrag(); }
