/*
 * Moves an object through a short motion and puts it back exactly where it was. React stores the
 * rest pose and starts a linear tween from 0 to 1 that feeds Pose. Pose computes each frame from
 * the stored pose, not from the current one, so errors cannot add up. Rest writes the stored pose
 * back at the end, before a restart and when the component is disabled.
 */
#include "Scripts/Gameplay/TapReaction.h"

#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void TapReaction::React() {
  // This must come before the pose is stored: otherwise a tap in mid-swing would save the tilted
  // pose as the rest pose.
  if (reacting()) {
    tween_.Kill();
    Rest();
  }
  Transform* t = transform();
  restPosition_ = t->position();
  restEuler_ = t->eulerAngles();
  restScale_ = t->localScale();
  footDrop_ = 0;
  // With the object at y 2 and its sprite's lower edge at 0.5, the drop is 1.5. Without a sprite
  // it stays 0, and Sway turns about the object's position.
  if (auto* sr = GetComponentInChildren<SpriteRenderer>(true)) footDrop_ = restPosition_.y - sr->bounds().min().y;
  Ref<TapReaction> self(this);
  tween_ = Tweens::Value(0, 1, seconds,
                         [self](float p) {
                           if (self) self->Pose(p);
                         })
               .SetEase(Ease::Linear)
               .SetTarget(this)
               .OnComplete([self] {
                 if (self) self->Rest();
               });
  if (sfx) {
    sfx->Stop(kSoundId);
    sfx->Play(kSoundId);
  }
}

void TapReaction::Pose(float p) {
  constexpr float tau = 2 * std::numbers::pi_v<float>;
  constexpr float pi = std::numbers::pi_v<float>;
  Transform* t = transform();
  const float fade = 1 - p;
  switch (motion) {
    case Motion::Wiggle: {
      // Three quick swings that die away, with a little swell.
      float a = angle * std::sin(3 * tau * p) * fade;
      // Peaks at 1.08 halfway and is back at 1 when p reaches 1.
      float swell = 1 + 0.08f * std::sin(pi * p);
      t->SetEulerAngles({restEuler_.x, restEuler_.y, restEuler_.z + a});
      t->SetLocalScale({restScale_.x * swell, restScale_.y * swell, restScale_.z});
      break;
    }
    case Motion::Sway: {
      // Leans from its foot, as a tree in a gust: two slow swings that settle.
      float a = angle * std::sin(2 * tau * p) * fade * fade;
      float rad = a * pi / 180;
      Vector3 foot{restPosition_.x, restPosition_.y - footDrop_, restPosition_.z};
      float c = std::cos(rad), s = std::sin(rad);
      t->SetEulerAngles({restEuler_.x, restEuler_.y, restEuler_.z + a});
      // Swings the position around the foot: with a drop of 2 and a lean of 30 degrees, it lies 1
      // left of the foot and 1.73 above it.
      t->SetPosition({foot.x - s * footDrop_, foot.y + c * footDrop_, restPosition_.z});
      break;
    }
    case Motion::Hop: {
      // Up and down in the first 60 %, then a squash on landing that springs back; the foot
      // stays on the ground throughout.
      float lift = p < 0.6f ? height * std::sin(pi * p / 0.6f) : 0.0f;
      // Zero at p 0.6, full at 0.8, zero again at 1.
      float squash = p < 0.6f ? 0.0f : std::sin(pi * (p - 0.6f) / 0.4f);
      float sy = 1 - 0.16f * squash, sx = 1 + 0.1f * squash;
      t->SetLocalScale({restScale_.x * sx, restScale_.y * sy, restScale_.z});
      // Scaling alone would raise the foot: at full squash sy is 0.84, so with a drop of 1 the
      // object is lowered by 0.16.
      t->SetPosition({restPosition_.x, restPosition_.y - footDrop_ * (1 - sy) + lift, restPosition_.z});
      break;
    }
  }
}

void TapReaction::Rest() {
  Transform* t = transform();
  t->SetPosition(restPosition_);
  t->SetEulerAngles(restEuler_);
  t->SetLocalScale(restScale_);
}

void TapReaction::OnDisable() {
  // Without a running reaction the stored pose may be unset or outdated, and Rest would move the
  // object to it.
  if (!reacting()) return;
  tween_.Kill();
  Rest();
}
