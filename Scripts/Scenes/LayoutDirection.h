#pragma once
// Which way the interface reads. In a right-to-left language the menus and the play interface are
// laid out as a mirror image of the left-to-right layout the builders describe (the picture of a
// level is not); a left hand asks only for the play scene's two side columns to change places.
//
// Builders lay out left to right and then call Mirror on what must turn. Mirroring an element
// reflects it in its parent: anchors, pivot and position, and so on down its children, so that
// their places stay the same relative to each other. Pictures stay as drawn except those marked
// Pointing (arrows), which turn round; an element marked KeepDirection keeps its inner layout
// (a count such as "3/5" reads the same in every language).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class RectTransform;
}

namespace LayoutDirection {

/// The player's language reads from right to left.
bool RightToLeft();
/// The play scene's objective bar stands on the right (and the column on the right today, the
/// hint, on the left): in a right-to-left language, or when the player plays with the left hand.
bool ObjectiveBarOnRight();

/// Reflects `element` and everything under it in the element's parent.
void Mirror(engine::RectTransform* element);

/// Marks a picture whose meaning has a direction: it turns round when mirrored.
void MarkPointing(engine::RectTransform* element);
/// Marks an element whose children keep their places when it is mirrored.
void MarkKeepDirection(engine::RectTransform* element);

class Pointing : public engine::Component {
  ENGINE_COMPONENT(Pointing)
};

class KeepDirection : public engine::Component {
  ENGINE_COMPONENT(KeepDirection)
};

/// Watches the language while its object is active (the settings, where the player picks the
/// language) for screens laid out for one direction: when the language turns to one that reads
/// the other way, `onTurned` runs (the screens are laid out again).
class DirectionWatch : public engine::Behaviour {
  ENGINE_COMPONENT(DirectionWatch)
 public:
  bool laidOutRightToLeft = false;
  std::function<void()> onTurned;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::NotCopied<engine::Subscription> languageSubscription_;
};

}  // namespace LayoutDirection
