#pragma once
// Turns a short tap on the scene into a click on the topmost item under the pointer, ignoring taps
// on the interface and drags of the camera. A second tap soon after and near a first one is a
// double tap: it finds what it lands on like any tap, but a tap that finds nothing is no wrong
// tap then, only the double tap.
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
  /// The second tap of a double tap found nothing (the screen point of the tap).
  engine::Event<engine::Vector3> OnDoubleTap;
  /// Seconds of game time from one tap's release to the next one's within which they make a double tap.
  float doubleTapSeconds = 0.3f;
  /// Screen pixels apart the two taps of a double tap may be at most.
  float doubleTapDistance = 0;

  /// True when the pointer is over an element drawn by the interface.
  static bool IsPointerOverUIObject();
  static bool IsPointerOverUIObjectAt(engine::Vector2 screenPoint);
  /// The item a tap at this screen point would click (the highest sorting order under it).
  static Item* ItemAt(engine::Vector3 screenPoint);

 protected:
  void Update() override;

 private:
  float lastTapTime_ = -1e9f;
  engine::Vector3 lastTapAt_;
};
