/*
 * Counts idle time once armed and, after idleSeconds, makes the button and its glow breathe.
 * Update either counts or breathes, so idle_ stands still during a breath. Breathing lasts until
 * Restart or until the objective bar is complete; completion also disarms it, and only Arm starts
 * it again.
 */
#include "Scripts/Gameplay/HintInvitation.h"

#include <cmath>
#include <numbers>

#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/SinScale.h"
#include "engine/core/Motion.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

using namespace engine;

void HintInvitation::Awake() {
  if (Image* g = glow.get()) g->SetColor(g->color().WithAlpha(0));
}

void HintInvitation::Arm() {
  armed_ = true;
  Restart();
}

void HintInvitation::Restart() {
  idle_ = 0;
  if (breathing_) StopBreathing();
}

void HintInvitation::StartBreathing() {
  breathing_ = true;
  phase_ = 0;
  // The resting pulse is switched off so that it does not compete with the breathing;
  // StopBreathing turns it back on.
  if (SinScale* pulse = restingPulse.get()) {
    pulse->Stop();
    pulse->SetEnabled(false);
  }
}

void HintInvitation::StopBreathing() {
  breathing_ = false;
  transform()->SetLocalScale({1, 1, 1});
  if (Image* g = glow.get()) g->SetColor(g->color().WithAlpha(0));
  if (SinScale* pulse = restingPulse.get()) {
    pulse->SetEnabled(true);
    pulse->Play();
  }
}

void HintInvitation::Update() {
  if (!armed_) return;
  if (objectiveBar && objectiveBar->isComplete) {
    armed_ = false;
    if (breathing_) StopBreathing();
    return;
  }
  float dt = Time::deltaTime();
  if (!breathing_) {
    idle_ += dt;
    if (idleSeconds > 0 && idle_ >= idleSeconds) StartBreathing();
    return;
  }
  if (Motion::Reduced()) {
    // Still, but plain to see: the glow alone invites.
    transform()->SetLocalScale({1, 1, 1});
    if (Image* g = glow.get()) {
      g->SetColor(g->color().WithAlpha(0.85f));
      g->transform()->SetLocalScale({1.15f, 1.15f, 1});
    }
    return;
  }
  phase_ += dt;
  // The cosine starts at rest, so there is no jump: with the defaults the scale is 1 at 0 s, 1.11
  // at 0.4 s and 1.22 at 0.8 s.
  float wave = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * phase_ / breathSeconds);
  float s = 1 + (peak - 1) * wave;
  transform()->SetLocalScale({s, s, 1});
  if (Image* g = glow.get()) {
    g->SetColor(g->color().WithAlpha(0.85f * wave));
    g->transform()->SetLocalScale({s, s, 1});
  }
}
