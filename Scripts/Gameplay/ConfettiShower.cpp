/*
 * Animates a pool of interface images as falling confetti. The first Play creates the pieces
 * through Make, and later showers reuse them with newly drawn paths. Update works out each pose
 * from the time since Play instead of adding up steps, so the frame rate does not change the path.
 * A piece below the screen is deactivated, and the shower ends when none is left active.
 */
#include "Scripts/Gameplay/ConfettiShower.h"

#include <cmath>
#include <numbers>

#include "engine/core/Motion.h"
#include "engine/core/Services.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void ConfettiShower::Make() {
  // The pool is built once, so a later change of count has no effect on it.
  if (!layer || !pieces_.empty()) return;
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create<RectTransform>("Confetti", layer.get());
    auto* rt = static_cast<RectTransform*>(go->transform());
    // Anchored to the layer's top left corner: positive y lies above the top edge, negative y
    // below it.
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetSizeDelta({i % 3 ? 20.0f : 26.0f, i % 3 ? 38.0f : 26.0f});  // strips and squares
    auto* image = go->AddComponent<Image>([&](Image& img) {
      img.SetSprite(piece);
      img.raycastTarget = false;  // taps go through to the buttons and the picture
    });
    go->SetActive(false);
    pieces_.push_back({image});
  }
}

int ConfettiShower::shownCount() const {
  int n = 0;
  for (const Piece& p : pieces_)
    if (p.image && p.image->gameObject()->activeSelf()) ++n;
  return n;
}

void ConfettiShower::Play() {
  // Falling paper is decoration only; the fanfare and the panel still say the level is done.
  if (engine::Motion::Reduced()) return;
  Make();
  if (!layer || pieces_.empty()) return;
  // Seeding anew on every Play repeats the same draws. Adding or reordering a draw below changes
  // the look of the whole shower.
  rng_.seed(seed);
  auto uniform = [this](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); };
  const float width = layer->rect().width;
  const float tau = 2 * std::numbers::pi_v<float>;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    Piece& p = pieces_[i];
    // Spread evenly across the width, each a little off its lane, so no stretch stays bare.
    float lane = (static_cast<float>(i) + uniform(0.1f, 0.9f)) / static_cast<float>(pieces_.size());
    // With 150 pieces across 1500 units a lane is 10 wide, and piece 4 starts between 41 and 49.
    p.start = {lane * width, uniform(30, 140)};
    p.wait = uniform(0, spreadSeconds);
    p.fall = uniform(fallMin, fallMax);
    p.sway = uniform(15, 60);
    // Drawn in turns per second; tau makes it radians for the sine in Update.
    p.swayRate = uniform(0.6f, 1.6f) * tau;
    p.spin = uniform(-540, 540);
    p.flutterRate = uniform(1.5f, 4.0f) * tau;
    p.phase = uniform(0, tau);
    if (Image* img = p.image.get()) {
      // The empty case also keeps the modulo from dividing by zero.
      img->SetColor(colors.empty() ? Color::white() : colors[i % colors.size()]);
      img->gameObject()->SetActive(true);
      static_cast<RectTransform*>(img->transform())->SetAnchoredPosition(p.start);
    }
  }
  time_ = 0;
  falling_ = true;
}

void ConfettiShower::Update() {
  if (!falling_ || !layer) return;
  time_ += Time::deltaTime();
  // The extra 60 exceeds a piece's longest side of 38, so it is out of sight before it is hidden.
  // A layer 1080 high gives -1140.
  const float bottom = -layer->rect().height - 60;
  bool any = false;
  for (Piece& p : pieces_) {
    Image* img = p.image.get();
    if (!img || !img->gameObject()->activeSelf()) continue;
    // Held at 0 until the piece's wait is over, which keeps it above the top edge.
    float t = std::max(0.0f, time_ - p.wait);
    Vector2 at{p.start.x + p.sway * std::sin(p.swayRate * t + p.phase), p.start.y - p.fall * t};
    if (at.y < bottom) {
      img->gameObject()->SetActive(false);
      continue;
    }
    any = true;
    auto* rt = static_cast<RectTransform*>(img->transform());
    rt->SetAnchoredPosition(at);
    // The phase is in radians and 57.3 converts it to degrees; spin is already in degrees per
    // second.
    rt->SetLocalRotation(Quaternion::Euler({0, 0, p.phase * 57.3f + p.spin * t}));
    // A strip turning over in the air shows its edge now and then.
    float flutter = std::cos(p.flutterRate * t + p.phase);
    // The width runs between 0.25 and 1 of full size, so a piece seen edge-on never vanishes.
    rt->SetLocalScale({0.25f + 0.75f * std::fabs(flutter), 1, 1});
  }
  falling_ = any;
}
