#pragma once
// A small particle effect: each play emits a burst of sprites (or plain squares) that fly out
// from the object, slow down, shrink and fade over their lifetime. Drawn as one renderer: its
// particles share its sorting order, drawn in emission order.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystem : public Renderer {
  ENGINE_COMPONENT(ParticleSystem)
 public:
  enum class SimulationSpace { Local, World };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  // Settings.
  SpritePtr sprite;       // null: plain squares of the particle colour
  int burstCount = 12;    // particles per burst
  float duration = 1.0f;  // one cycle, seconds; a burst starts each cycle
  bool loop = false;
  bool playOnAwake = false;
  float startLifetime = 0.8f;                        // seconds, before variation
  float lifetimeVariation = 0.2f;                    // fraction: each lifetime is startLifetime × (1 ± this)
  float startSpeedMin = 1.0f, startSpeedMax = 2.5f;  // world units per second, random direction
  float startSize = 0.25f;                           // world units (the sprite's longer side)
  float endSizeFactor = 0.4f;                        // size at the end of life, as a fraction of the start size
  float drag = 1.5f;                                 // speed lost per second, as a fraction
  float gravity = 0.0f;                              // world units per second², downwards
  Color startColor = Color::white();
  SimulationSpace simulationSpace = SimulationSpace::Local;
  uint32_t randomSeed = 1;

  void Play();
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear();
  /// True from Play until Stop, or, without loop, until the cycle is over and every particle died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  /// True while it plays or still has particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Advances the effect by `dt` seconds (Update does this with the frame time).
  void Simulate(float dt);

  Bounds bounds() const override;
  bool Render(const RenderContext& ctx) const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Particle {
    Vector2 position;  // local or world, per simulationSpace
    Vector2 velocity;
    float z = 0;
    float age = 0, lifetime = 1;
  };
  void Burst();
  float Rand01();

  std::vector<Particle> particles_;
  std::mt19937 rng_{1};
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
};

}  // namespace engine
