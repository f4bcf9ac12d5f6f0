/*
 * Builds the dialogue popup's object tree in code and wires it up. BuildDialoguePopup works from
 * back to front (background, bubbles with arrow and page counter, then the icon), because later
 * siblings are drawn over earlier ones. Small helpers create the rectangles, images and labels,
 * and the shapes are rasterised into white sprites that the image colours tint. At play time a
 * click on the icon reaches the controller, the "IsOpen" clip scales the icon, and the clip's end
 * events call the relay component. The controller is added last, since it takes references to the
 * pager, relay and animator built before it.
 */
#include "Scripts/Gameplay/DialoguePopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/Gameplay/DialogIconAnimatorController.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Menues/TextPanel.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Friendly, high-contrast colours: a parent reads the bubble aloud at arm's length.
constexpr Color kDim{0.0f, 0.0f, 0.05f, 0.6f};
constexpr Color kBubble{1.0f, 1.0f, 1.0f, 1.0f};
// The closing dialogue's warm tint; the opening bubble stays white, so the two can be told apart
// although they share one shape.
constexpr Color kFinalBubble{1.0f, 0.95f, 0.72f, 1.0f};
constexpr Color kInk{0.12f, 0.15f, 0.3f, 1.0f};
constexpr Color kCounterPill{0.2f, 0.52f, 0.95f, 1.0f};
constexpr Color kArrow{1.0f, 0.58f, 0.1f, 1.0f};
constexpr Color kShadow{0.0f, 0.0f, 0.1f, 0.25f};

constexpr float kIconOpenSeconds = 0.35f;
constexpr float kIconCloseSeconds = 0.25f;

// The offsets are measured from the anchor corners, so a positive offsetMin and a negative
// offsetMax both shrink the rectangle inwards.
RectTransform* Rect(const std::string& name, engine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 offsetMin = {}, Vector2 offsetMax = {}) {
  GameObject* go = GameObject::Create<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetOffsetMin(offsetMin);
  rt->SetOffsetMax(offsetMax);
  return rt;
}

RectTransform* Stretch(const std::string& name, engine::Transform* parent, float inset = 0) {
  return Rect(name, parent, {0, 0}, {1, 1}, {inset, inset}, {-inset, -inset});
}

// A rectangle of fixed size placed at a point of its parent.
RectTransform* Placed(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pivot,
                      Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  // Both anchors on one point make the size delta the rectangle's actual size, whatever the parent
  // measures; the pivot decides which of its own points lands on the position.
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

// Pictures drawn at build time with soft edges (4 x 4 samples per pixel), white so a tint
// colours them.
template <typename Inside>
engine::SpritePtr Drawn(int width, int height, const std::string& name, float border, Inside inside) {
  engine::Bitmap b;
  b.width = width;
  b.height = height;
  // Red, green and blue stay at 255; the loop rewrites only the alpha.
  b.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) ? 1 : 0;
      // Integer coverage: 8 hits of 16 give 8 * 255 / 16 = 127, and only a fully covered pixel
      // reaches 255.
      b.Pixel(x, y)[3] = static_cast<uint8_t>(hits * 255 / 16);
    }
  engine::SpriteImport import;
  import.border = {border, border, border, border};
  return engine::Sprites::FromBitmap(std::move(b), name, import);
}

// A sample is inside when it lies within the radius of its nearest point in the inner rectangle,
// which rounds the corners and leaves the edges straight. Radius 56 gives a 120 pixel square with
// borders of 58, so slicing has a 4 pixel middle to stretch while the corners keep their shape.
engine::SpritePtr RoundedRect(float radius) {
  int size = static_cast<int>(std::ceil(radius)) * 2 + 8;
  float s = static_cast<float>(size);
  return Drawn(size, size, "DialogueRoundedRect", radius + 2, [=](float x, float y) {
    float cx = std::clamp(x, radius, s - radius), cy = std::clamp(y, radius, s - radius);
    float dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
  });
}

engine::SpritePtr RightArrow() {
  // A rounded play-style triangle pointing right.
  return Drawn(64, 64, "DialogueArrow", 0, [](float x, float y) {
    // The half height shrinks in a straight line from 26 at x = 10 to 0 at x = 56; halfway, at x =
    // 33, it is 13.
    float t = (x - 10) / 46;  // 0 at the back edge, 1 at the tip
    return t >= 0 && t <= 1 && std::abs(y - 32) <= 26 * (1 - t);
  });
}

engine::Image* AddImage(RectTransform* rt, Color color, const engine::SpritePtr& sprite = nullptr) {
  auto* image = rt->gameObject()->AddComponent<engine::Image>();
  image->SetColor(color);
  if (sprite) {
    image->SetSprite(sprite);
    // A sprite with a border is sliced so that its round corners do not stretch; one without, like
    // the arrow, is scaled whole.
    image->type = sprite->border.x > 0 ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
  }
  return image;
}

engine::Text* AddLabel(RectTransform* rt, Color color, float minSize, float maxSize) {
  auto* label = rt->gameObject()->AddComponent<engine::Text>();
  label->SetColor(color);
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->bold = true;
  label->autoSize = true;
  label->fontSizeMin = minSize;
  label->fontSizeMax = maxSize;
  label->fontSize = maxSize;
  // Taps on the words go through to the popup, which turns the page.
  label->raycastTarget = false;
  return label;
}

// One speech bubble with its label; the room at the bottom leaves space for the counter and arrow.
engine::Text* Bubble(const std::string& name, engine::Transform* parent, Color color, const engine::SpritePtr& shape,
                     GameObject** container) {
  RectTransform* bubble = Stretch(name, parent);
  AddImage(bubble, color, shape);
  auto* shadow = bubble->gameObject()->AddComponent<engine::Shadow>();
  shadow->effectColor = kShadow;
  shadow->effectDistance = {10, -14};
  // The 120 units kept free below the words clear the page counter, whose top is at 26 + 84 = 110.
  RectTransform* text = Rect("Text", bubble, {0, 0}, {1, 1}, {70, 120}, {-70, -60});
  *container = bubble->gameObject();
  return AddLabel(text, kInk, 44, 96);
}

}  // namespace

DialogueController* BuildDialoguePopup(RectTransform* parent) {
  RectTransform* root = Stretch("UI_DialoguePopup", parent);

  RectTransform* background = Stretch("Background", root);
  engine::Image* dim = AddImage(background, kDim);
  // Starts inactive because the popup is built closed; otherwise the scene would be dimmed from
  // the start.
  background->gameObject()->SetActive(false);

  // The bubble takes the right two thirds; the character stands at its left.
  RectTransform* panel = Rect("Panel", root, {0.31f, 0.1f}, {0.96f, 0.9f});
  RectTransform* pagerRect = Stretch("Dialogue", panel);
  engine::SpritePtr bubbleShape = RoundedRect(56);
  GameObject* initialBubble = nullptr;
  GameObject* finalBubble = nullptr;
  // Both bubbles fill the same rectangle, so the pager is given their containers as well as their
  // labels, which lets it switch whole bubbles.
  engine::Text* initialText = Bubble("InitialDialogue", pagerRect, kBubble, bubbleShape, &initialBubble);
  engine::Text* finalText = Bubble("FinalDialogue", pagerRect, kFinalBubble, bubbleShape, &finalBubble);

  // A child of the opening bubble, so it appears and goes with it; the closing bubble has no
  // arrow.
  RectTransform* arrow = Placed("NextArrow", initialBubble->transform(), {1, 0}, {1, 0}, {-40, 30}, {96, 96});
  AddImage(arrow, kArrow, RightArrow())->preserveAspect = true;

  // A child of the pager's rectangle, not of a bubble, so hiding either bubble leaves the counter
  // in place. It is made after them to be drawn on top.
  RectTransform* counterPill = Placed("PageCount", pagerRect, {0.5f, 0}, {0.5f, 0}, {0, 26}, {220, 84});
  AddImage(counterPill, kCounterPill, RoundedRect(30))->raycastTarget = false;
  engine::Text* counter = AddLabel(Stretch("Text", counterPill, 6), Color::white(), 28, 56);

  auto* pager = pagerRect->gameObject()->AddComponent<TextPanel>([&](TextPanel& p) {
    p.initialDialogueContainer = initialBubble;
    p.initialDialogueText = initialText;
    p.finalDialogueContainer = finalBubble;
    p.finalDialogueText = finalText;
    p.pageCount = counter;
    p.activeDialog = initialText;
  });

  // The icon pops from nothing to full size as the "IsOpen" clip plays, and back.
  RectTransform* icon = Placed("BotIcon", root, {0.165f, 0.45f}, {0.5f, 0.5f}, {0, 0}, {520, 560});
  engine::Image* botImage = AddImage(icon, Color::white());
  botImage->preserveAspect = true;
  // Matches the closed state, as the opening curve also starts from scale 0. Without this the icon
  // would stand at full size before its first opening.
  icon->SetLocalScale({0, 0, 1});
  auto* button = icon->gameObject()->AddComponent<engine::Button>();
  auto* relay = icon->gameObject()->AddComponent<DialogIconAnimatorController>();
  auto* animator = icon->gameObject()->AddComponent<engine::Animator>();
  engine::Animator::BoolClip& clip = animator->AddBool("IsOpen", kIconOpenSeconds, kIconCloseSeconds);
  // The listeners keep Ref handles and test them on each call, so an icon or relay that no longer
  // exists is skipped.
  engine::Ref<RectTransform> iconRef = icon;
  engine::Ref<DialogIconAnimatorController> relayRef = relay;
  clip.onProgress.AddListener([iconRef](bool opening, float t) {
    if (!iconRef) return;
    // OutBack runs a little past 1 before settling, and InBack dips below 0 first, so the icon
    // overshoots as it opens and swells briefly before it shrinks.
    float s = opening ? engine::Evaluate(engine::Ease::OutBack, t) : 1 - engine::Evaluate(engine::Ease::InBack, t);
    iconRef->SetLocalScale({s, s, 1});
  });
  clip.onEnd.AddListener([relayRef] {
    if (relayRef) relayRef->Open();
  });
  clip.offEnd.AddListener([relayRef] {
    if (relayRef) relayRef->Close();
  });

  auto* controller = root->gameObject()->AddComponent<DialogueController>([&](DialogueController& c) {
    c.iconAnimationController = relay;
    c.botImage = botImage;
    c.backgrounImage = dim;
    c.dialogue = pager;
    c.iconAnimator = animator;
    // Only the bubble panel is listed: the icon shows and hides through its own scale, and the
    // background is handed over separately for fading.
    c.toHide = {panel->gameObject()};
  });
  engine::Ref<DialogueController> controllerRef = controller;
  button->onClick.AddListener([controllerRef] {
    if (controllerRef) controllerRef->CharacterButtonAction();
  });
  return controller;
}
