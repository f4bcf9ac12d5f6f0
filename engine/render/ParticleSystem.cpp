/*
 * Emits bursts of short-lived quads, moves and ages them, and draws them faded and resized by age.
 * Play and a looping Simulate both add particles through Burst; Render and bounds read the same
 * list. Playing outlasts emitting: once a cycle ends without a loop, the system counts as playing
 * until its last particle dies, unless Stop ends it sooner.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Motion.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Seeded at the first draw, so randomSeed takes effect only if set before then.
float ParticleSystem::Rand01() {
  if (!seeded_) {
    rng_.seed(randomSeed);
    seeded_ = true;
  }
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

void ParticleSystem::Play() {
  // Sparkles are decoration only: with reduced motion there are none.
  if (Motion::Reduced()) return;
  // A system that has stopped emitting and waits for its last particles gets past this check and
  // bursts again.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  Burst();
}

void ParticleSystem::Stop(StopBehavior behavior) {
  // Simulate does not look at playing_, so particles that are not cleared here still move, age and
  // die.
  playing_ = false;
  emitting_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Burst() {
  // World particles keep the emitter's position from birth; local ones start at zero and get the
  // pose in Render and bounds.
  Vector3 origin = simulationSpace == SimulationSpace::World ? transform()->position() : Vector3::zero();
  for (int i = 0; i < burstCount; ++i) {
    Particle p;
    float angle = Rand01() * 2.0f * Mathf::PI;
    float speed = Mathf::LerpUnclamped(startSpeedMin, startSpeedMax, Rand01());
    p.position = origin.xy();
    p.z = origin.z;
    p.velocity = Vector2(std::cos(angle), std::sin(angle)) * speed;
    // A lifetime of 2 with a variation of 0.25 ranges from 1.5 to 2.5; the floor keeps Render from
    // dividing by zero.
    p.lifetime = std::max(0.01f, startLifetime * (1.0f + lifetimeVariation * (Rand01() * 2.0f - 1.0f)));
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Clamped so that a long step stops a particle instead of reversing it: drag 2 at dt 0.6 would
  // give -0.2.
  float slow = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity * slow + Vector2(0, -gravity * dt);
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
      if (loop) {
        // The remainder carries over, so 1.02 with a duration of 1 leaves 0.02. A step that spans
        // several cycles still gives one burst.
        cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
        Burst();
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::bounds() const {
  const Transform* t = transform();
  if (particles_.empty()) return Bounds(t->position(), Vector3::zero());
  const Matrix4x4& m = t->localToWorldMatrix();
  Bounds b;
  bool first = true;
  for (const Particle& p : particles_) {
    Vector3 w = simulationSpace == SimulationSpace::World ? Vector3(p.position.x, p.position.y, p.z)
                                                          : m.MultiplyPoint3x4({p.position.x, p.position.y, 0});
    if (first) b = Bounds(w, Vector3::zero());
    else b.Encapsulate(w);
    first = false;
  }
  float half = startSize * 0.5f;
  // The box so far holds only the centres, so it grows by half a start size on each side.
  b.extents = b.extents + Vector3(half, half, 0);
  return b;
}

bool ParticleSystem::Render(const RenderContext& ctx) const {
  if (particles_.empty()) return false;
  Color base = startColor * materialColor();
  Vector2 texSize;
  Vector2 aspect{1, 1};
  Rect source;
  TextureId texture = 0;
  if (sprite) {
    texture = sprite->texture;
    source = sprite->rect;
    texSize = sprite->pixels
                  ? Vector2(static_cast<float>(sprite->pixels->width), static_cast<float>(sprite->pixels->height))
                  : Vector2(sprite->rect.xMax(), sprite->rect.yMax());
    // The longer side becomes 1, so a 64 x 32 sprite gets an aspect of 1 by 0.5 and size means its
    // longer side.
    float longer = std::max(sprite->rect.width, sprite->rect.height);
    if (longer > 0) aspect = {sprite->rect.width / longer, sprite->rect.height / longer};
  }
  // World-space particles ignore the object's pose; local ones move, turn and scale with it.
  Affine2D frame = simulationSpace == SimulationSpace::World ? Affine2D{}
                                                             : Affine2D::FromMatrix(transform()->localToWorldMatrix());
  bool any = false;
  for (const Particle& p : particles_) {
    float life = Mathf::Clamp01(p.age / p.lifetime);
    Color c = base.WithAlpha(base.a * (1.0f - life));
    if (c.a <= 0) continue;
    float size = startSize * Mathf::LerpUnclamped(1.0f, endSizeFactor, life);
    Vector2 half{size * aspect.x * 0.5f, size * aspect.y * 0.5f};
    Affine2D at = frame * Affine2D{1, 0, 0, 1, p.position.x, p.position.y};
    // The |= does not short-circuit, so later quads are still drawn after one has returned true.
    any |= ctx.DrawQuad(texture, source, texSize, at, -half, half, c, false, false);
  }
  return any;
}

}  // namespace engine
