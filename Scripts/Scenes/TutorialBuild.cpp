/*
 * Assembles the tutorial hand from its parts. RingAndHand builds the graphics under a root and
 * returns them as a Ring; MakeHand then puts the component on the same root and stores those
 * pointers with the message's text.
 */
#include "Scripts/Scenes/TutorialBuild.h"

#include "Scripts/CustomLocalizationText.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "Scripts/Tutorial/TutorialSprites.h"
#include "engine/core/GameObject.h"
#include "engine/ui/MeshEffect.h"

using namespace engine;
using namespace UiBuild;

namespace TutorialBuild {

namespace {
const Color kRing(1.0f, 0.84f, 0.2f, 1);
}  // namespace

// The text starts empty; the localization component holds the key and the text it belongs to, so
// the text is created first.
Text* Label(RectTransform* rt, const char* key, float size) {
  Text* text = AddText(rt, "", size, Color::white());
  text->bold = true;
  rt->gameObject()->AddComponent<Outline>([](Outline& o) {
    o.effectColor = Color(0.12f, 0.08f, 0.3f, 0.9f);
    o.effectDistance = {3, -3};
  });
  rt->gameObject()->AddComponent<CustomLocalizationText>([&](CustomLocalizationText& l) {
    l.key = key;
    l.text = text;
  });
  return text;
}

Ring RingAndHand(RectTransform* root, float ringSize, float handHeight) {
  RectTransform* mark = Element("Mark", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {ringSize, ringSize});
  Image* ring = AddImage(mark, UiSprites::Ring(256, 22), kRing);
  // No click handler is given here: MakeHand passes the button on as the hand's pressButton.
  Button* own = AddButton(mark, nullptr, false);
  Vector2 tip = TutorialSprites::HandTip();
  // The pivot is the fingertip and the offset is zero, which puts the tip on the ring's centre at
  // any size. A height of 150 gives a width of 120.
  RectTransform* hand = Element("Hand", mark, {0.5f, 0.5f}, {0.5f, 0.5f}, tip, {0, 0}, {handHeight * 0.8f, handHeight});
  Image* handImage = AddImage(hand, TutorialSprites::Hand());
  handImage->raycastTarget = true;  // pressing the hand itself counts too
  return {mark, ring, own, hand};
}

TutorialHand* MakeHand(RectTransform* root, const Ring& r, Text* text) {
  return root->gameObject()->AddComponent<TutorialHand>([&](TutorialHand& h) {
    h.markContainer = r.mark;
    h.circle = r.ring;
    h.hand = r.hand->gameObject();
    h.text = text;
    h.pressButton = r.own;
  });
}

}  // namespace TutorialBuild
