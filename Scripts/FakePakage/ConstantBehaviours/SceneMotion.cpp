/*
 * Assembles small scene animations from reusable motion components. The Add functions attach a
 * component and set its fields, and after that the component runs by itself. AddSky builds a layer
 * of clouds and stars from one seeded random generator, nesting objects where two motions must
 * combine. DecorateMenuScene applies the sky, the pulse and the squash together. Components that
 * write a position or scale outright need an object to themselves, which is why clouds and
 * characters get an extra child.
 */
#include "Scripts/FakePakage/ConstantBehaviours/SceneMotion.h"

#include <algorithm>
#include <random>

#include "Scripts/FakePakage/ConstantBehaviours/ConstantFlickering.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantFloating.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantSquash.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "Scripts/SinScale.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;
using UiBuild::Element;

namespace SceneMotion {

namespace {

// One smooth breath: rest, squashed, rest, stretched, rest.
AnimationCurve Breath() {
  // The slope of -4 is the average fall from 1 to 0 over a quarter cycle, so the shape passes
  // through rest in the middle without stopping. The flat ends meet at the loop seam, where it
  // lingers.
  AnimationCurve c({Keyframe(0, 0, 0, 0), Keyframe(0.25f, 1, 0, 0), Keyframe(0.5f, 0, -4, -4),
                    Keyframe(0.75f, -1, 0, 0), Keyframe(1, 0, 0, 0)});
  c.postWrapMode = WrapMode::Loop;
  return c;
}

Image* Picture(RectTransform* rt, SpritePtr sprite, Color color) {
  Image* img = UiBuild::AddImage(rt, std::move(sprite), color);
  // The pictures are decoration and must not catch taps meant for the controls.
  img->raycastTarget = false;
  return img;
}

// `seconds` is the time of one full sideways swing: a float lasts 2 / speed, so 40 seconds needs a
// speed of 0.05.
RectTransform* Cloud(RectTransform* sky, int index, Vector2 place, float size, float seconds) {
  RectTransform* drift = Element("Cloud" + std::to_string(index), sky, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, place,
                                 {size, size * 0.45f});
  // Sideways over tens of seconds; the puff inside bobs on its own, faster.
  AddFloating(drift->gameObject(), size * 0.35f, 2 / seconds, true);
  // A child of its own, because ConstantFloating overwrites the local position: two of them on one
  // object would cancel each other's motion.
  RectTransform* puff = Element("Puff", drift, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddFloating(puff->gameObject(), size * 0.04f, 0.35f);
  const Color white(1, 1, 1, 0.92f);
  // Centre and diameter as shares of `size`: at 300 the first disc is 126 wide and sits 84 left of
  // and 36 below the middle.
  struct Lobe {
    float x, y, d;
  } lobes[] = {{-0.28f, -0.12f, 0.42f}, {0.0f, 0.06f, 0.56f}, {0.27f, -0.1f, 0.44f}, {0, -0.2f, 0.4f}};
  for (const Lobe& l : lobes) {
    float d = size * l.d;
    RectTransform* lobe = Element("Lobe", puff, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {size * l.x, size * l.y},
                                  {d, d});
    Picture(lobe, UiSprites::Disc(192), white);
  }
  // A wide, low bar that joins the discs along the bottom of the cloud.
  RectTransform* base = Element("Base", puff, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -size * 0.2f},
                                {size * 0.78f, size * 0.22f});
  Picture(base, UiSprites::RoundedRect(48), white);
  return drift;
}

}  // namespace

ConstantFloating* AddFloating(GameObject* go, float height, float speed, bool horizontal) {
  return go->AddComponent<ConstantFloating>([&](ConstantFloating& f) {
    f.height = height;
    f.speed = speed;
    f.horizontal = horizontal;
  });
}

SinScale* AddPulse(GameObject* go, float peak, float speed) {
  // The peak is relative to the scale at the time of the call, read from x alone because the pulse
  // is uniform: 0.5 with a peak of 1.08 gives 0.54.
  float rest = go->transform()->localScale().x;
  return go->AddComponent<SinScale>([&](SinScale& s) {
    s.scale = rest * peak;
    s.speed = speed;
    s.ease = Ease::InOutSine;
    s.playOnAwake = true;
  });
}

ConstantFlickering* AddTwinkle(GameObject* go, float speed, float lowAlpha, float phase) {
  CanvasGroup* group = go->GetComponent<CanvasGroup>();
  // A group that is already there keeps its raycast setting; only a new one is set to let taps
  // through. Either way the twinkle takes over its alpha.
  if (!group) group = go->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.blocksRaycasts = false; });
  return go->AddComponent<ConstantFlickering>([&](ConstantFlickering& f) {
    f.canvasGroup = group;
    f.flickerSpeed = speed;
    f.startAlpha = lowAlpha;
    f.endAlpha = 1;
    f.time = phase;
    // In and out again within one cycle, so the star never blinks off.
    f.alphaCurve = AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 0)});
  });
}

ConstantSquash* AddSquash(GameObject* go, float amount, float cycles) {
  return go->AddComponent<ConstantSquash>([&](ConstantSquash& s) {
    s.squashCurve = Breath();
    s.scale = amount;
    s.cycleMultiplier = cycles;
  });
}

ConstantSquash* AddSquashingBody(RectTransform* character, float amount, float cycles) {
  // Stretched over the whole character, so the picture keeps its area; with the pivot at the
  // bottom centre, the lower edge stays put while the height changes.
  RectTransform* body = Element("Body", character, {0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, 0});
  if (Image* own = character->GetComponent<Image>()) {
    Image* copy = UiBuild::AddImage(body, own->sprite(), own->color());
    copy->preserveAspect = own->preserveAspect;
    copy->raycastTarget = own->raycastTarget;
    // Disabled so that the picture is not drawn twice. The copy is taken once: changing the sprite
    // or colour of the character's own image later does not alter what is seen. Without an image
    // the body is still added, but empty.
    own->SetEnabled(false);
  }
  return AddSquash(body->gameObject(), amount, cycles);
}

CameraCorner* PinToCorner(GameObject* go, CameraCorner::CornerSelect corner, Vector2 offset) {
  return go->AddComponent<CameraCorner>([&](CameraCorner& c) {
    c.corner = corner;
    c.offset = offset;
  });
}

RectTransform* AddSky(RectTransform* parent, int clouds, int stars, uint32_t seed) {
  RectTransform* sky = UiBuild::Fill("Sky", parent);
  sky->SetSiblingIndex(0);
  auto* group = sky->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  group->interactable = false;
  Vector2 size = parent->rect().size();
  // Before its first layout the parent may have no size, which would put the clouds in one spot
  // and shrink everything to nothing.
  if (size.x <= 0 || size.y <= 0) size = {1920, 1080};
  const float k = size.y / 1080;  // sizes are chosen for a 1080-unit-high canvas
  // Clouds and stars draw from this one sequence, so adding, removing or moving a draw changes the
  // ones placed after it.
  std::mt19937 rng(seed);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  // Placed from the middle, so that the first layout of the canvas moves nothing that floats.
  for (int i = 0; i < clouds; ++i) {
    // Spread across the width in equal lanes, each nudged a little, in the top third.
    float lane = (i + 0.5f) / static_cast<float>(clouds);
    // With 4 clouds the first lane is 0.125, so on a width of 1920 the cloud sits 720 left of the
    // middle, give or take 115. Its height is 8% to 30% of the sky below the top edge.
    Vector2 place{size.x * (lane - 0.5f + uniform(-0.06f, 0.06f)), size.y * (0.5f - uniform(0.08f, 0.3f))};
    float cloudSize = uniform(200, 320) * k;
    Cloud(sky, i, place, cloudSize, uniform(26, 44));
  }
  for (int i = 0; i < stars; ++i) {
    float d = uniform(44, 80) * k;
    // Anchored at its share of the sky, so a resized window keeps the stars spread over it.
    Vector2 at{0.5f + uniform(-0.46f, 0.46f), 0.5f + uniform(0.08f, 0.46f)};
    // Both anchors are the same point and the offset is zero, so the star keeps its size while its
    // place follows the parent.
    RectTransform* star = Element("Star" + std::to_string(i), sky, at, at, {0.5f, 0.5f}, {0, 0}, {d, d});
    Picture(star, UiSprites::Star(64), Color(1.0f, 0.86f, 0.3f, 1));
    star->SetLocalEulerAngles({0, 0, uniform(-20, 20)});
    // Each star gets its own speed and starting phase, so they do not blink together.
    AddTwinkle(star->gameObject(), uniform(0.3f, 0.6f), 0.25f, uniform(0, 1));
  }
  return sky;
}

void AddStars(RectTransform* parent, int stars, uint32_t seed) {
  // With no clouds the cloud loop draws no numbers, so the same seed places the stars differently
  // than in a sky with clouds.
  RectTransform* sky = AddSky(parent, 0, stars, seed);
  sky->gameObject()->name = "Stars";
}

void DecorateMenuScene(RectTransform* backdrop, GameObject* playButton, RectTransform* character) {
  // The three parts are independent, so a null argument skips only its own.
  if (backdrop) AddSky(backdrop);
  if (playButton) AddPulse(playButton, 1.08f, 2);
  if (character) AddSquashingBody(character);
}

}  // namespace SceneMotion
