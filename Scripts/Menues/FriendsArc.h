#pragma once
// Keeps the main screen's arc of friends clear of the corner buttons on narrow screens: the
// builder lays the arc out for a wide (16:9) screen; on a narrower one the friends draw closer
// together and a little smaller, so none of them sits under the settings or the grown-ups'
// buttons. Follows the screen's width when it changes (a window resized, a tablet turned).
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class RectTransform;
}

class FriendsArc : public engine::Behaviour {
  ENGINE_COMPONENT(FriendsArc)
 public:
  /// The friends, as laid out for a wide screen (their places then are the reference).
  std::vector<engine::Ref<engine::RectTransform>> friends;
  /// Half the arc's width in that layout, from the middle to the outermost friend's centre.
  float halfSpread = 550;
  /// The room kept at each side between the outermost friend's centre and the screen's edge.
  float sideRoom = 330;

  /// How much of the wide layout's spread a screen `width` units wide keeps (0.6 to 1).
  float SpreadFor(float width) const;

 protected:
  void Update() override;

 private:
  std::vector<engine::Vector2> places_, sizes_;
  float laidOutFor_ = -1;
};
