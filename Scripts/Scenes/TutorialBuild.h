#pragma once
// Pieces both first-run tutorials' builders share: the ring with the pointing hand on a target,
// and the outlined label of their messages.
namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class TutorialHand;

namespace TutorialBuild {

/// A localized label in white with a dark rim, readable on any picture.
engine::Text* Label(engine::RectTransform* rt, const char* key, float size);

/// A ring on the target with the hand's fingertip at its centre. The ring is the hand's button, so
/// a press on or around the target lands on the hand.
struct Ring {
  engine::RectTransform* mark;
  engine::Image* ring;
  engine::Button* own;
  engine::RectTransform* hand;
};
Ring RingAndHand(engine::RectTransform* root, float ringSize, float handHeight);

/// The hand component on `root`, moving the ring and hand and showing `text`.
TutorialHand* MakeHand(engine::RectTransform* root, const Ring& r, engine::Text* text);

}  // namespace TutorialBuild
