#pragma once
// The year wheel of the age gate: a column of year labels, label 1 showing the selected year,
// turned by dragging (one year per row) and never past the current year.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class YearSlider : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
  ENGINE_COMPONENT(YearSlider)
 public:
  int value = 0;
  /// The column of labels, moved up and down while dragging.
  engine::Ref<engine::RectTransform> container;
  /// Top to bottom; label i shows value + i - 1.
  std::vector<engine::Ref<engine::Text>> texts;
  /// Where the current drag offset is measured from, in canvas units.
  engine::Vector2 startMousePosition;

  /// The current calendar year of the device clock (tests may replace it).
  static inline std::function<int()> currentYear;
  static int CurrentYear();

  void SetValue(int newValue);
  void AddValue(int addValue);
  void RefreshLabels();

  /// Drag steps in canvas units (what the pointer handlers pass on).
  void BeginDrag(engine::Vector2 pointer);
  void DragTo(engine::Vector2 pointer);
  void EndDrag();

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 protected:
  void Start() override;

 private:
  engine::Vector2 ToCanvas(engine::Vector2 screen) const;
  float RowHeight() const;
};
