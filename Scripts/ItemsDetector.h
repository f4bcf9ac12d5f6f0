#pragma once
// Turns a short tap on the scene into a click on the topmost item under the pointer, ignoring taps
// on the interface and drags of the camera.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

class Item;

class ItemsDetector : public engine::Behaviour {
  ENGINE_COMPONENT(ItemsDetector)
 public:
  engine::Vector3 startMousePosition;
  bool clickDown = false;
  /// Screen pixels a press may travel and still count as a tap.
  float tolerance = 0;
  float touchRadious = 0.5f;
  engine::Vector2 lastTouchPosition{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  /// A tap clicked this item and the click did not send it flying: nothing wanted it.
  engine::Event<Item*> OnUnwantedTap;
  /// A tap on the picture hit no item (the screen point of the tap).
  engine::Event<engine::Vector3> OnMissedTap;

  /// True when the pointer is over an element drawn by the interface.
  static bool IsPointerOverUIObject();
  static bool IsPointerOverUIObjectAt(engine::Vector2 screenPoint);
  /// The item a tap at this screen point would click (the highest sorting order under it).
  static Item* ItemAt(engine::Vector3 screenPoint);

 protected:
  void Update() override;
};
