// The pool of sparkles that follow found objects on their flight to the objective bar.
#include <gtest/gtest.h>

#include "Scripts/CollectedParticleController.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct Pool {
  testing_support::TestWorld world;
  CollectedParticleController* pool = nullptr;

  Pool() {
    GameObject* tpl = GameObject::CreateTemplate("Sparkles");
    tpl->AddComponent<ParticleSystem>([](ParticleSystem& p) {
      p.duration = 0.5f;
      p.startLifetime = 0.4f;
      p.lifetimeVariation = 0;
    });
    pool = GameObject::Create("CollectedParticles")
               ->AddComponent<CollectedParticleController>(
                   [&](CollectedParticleController& c) { c.particleTemplate = tpl; });
  }
  Transform* Found(Vector3 at) {
    GameObject* go = GameObject::Create("Found");
    go->transform()->SetPosition(at);
    return go->transform();
  }
  ParticleSystem* Effect(size_t i) const { return pool->currentParticles.at(i).first.get(); }
  Transform* Followed(size_t i) const { return pool->currentParticles.at(i).second.get(); }
};

}  // namespace

// An effect is free again only once its object's flight is over (the object deactivated) and its
// own burst has ended; the first free one, in the order they were made, is taken.
TEST(CollectedParticles, OverlappingFindsGetAnEffectEachAndOnlyAFinishedOneIsReused) {
  Pool p;
  Transform* a = p.Found({1, 0, 0});
  Transform* b = p.Found({2, 0, 0});
  Transform* c = p.Found({3, 0, 0});
  for (Transform* t : {a, b, c}) p.pool->Follow(t);
  ASSERT_EQ(p.pool->currentParticles.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(p.Effect(i)->isPlaying());
    EXPECT_EQ(p.Effect(i)->transform()->position(), p.Followed(i)->position());
  }
  EXPECT_NE(p.Effect(0), p.Effect(1));

  // Each frame the effects go where their objects are, also once an object was deactivated.
  a->SetPosition({-4, 2, -5});
  p.world.Step();
  EXPECT_EQ(p.Effect(0)->transform()->position(), Vector3(-4, 2, -5));
  a->gameObject()->SetActive(false);
  a->SetPosition({-5, 2, -5});
  p.world.Step();
  EXPECT_EQ(p.Effect(0)->transform()->position(), Vector3(-5, 2, -5));

  // Its object is gone but its burst still plays: a fourth find gets a new effect.
  Transform* d = p.Found({4, 0, 0});
  p.pool->Follow(d);
  ASSERT_EQ(p.pool->currentParticles.size(), 4u);
  EXPECT_EQ(p.Followed(3), d);

  // Every burst is over; only a's and d's flights have ended, and a's effect comes first.
  p.world.Run(1.0f);
  for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(p.Effect(i)->isPlaying()) << i;
  d->gameObject()->SetActive(false);
  Transform* e = p.Found({6, 1, 0});
  ParticleSystem* first = p.Effect(0);
  p.pool->Follow(e);
  EXPECT_EQ(p.pool->currentParticles.size(), 4u);
  EXPECT_EQ(p.Effect(0), first);
  EXPECT_EQ(p.Followed(0), e);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_EQ(first->transform()->position(), Vector3(6, 1, 0));
  EXPECT_EQ(p.Followed(1), b);  // b's flight goes on: its finished effect stays with it
  // Yet another one takes d's, the next free one.
  p.pool->Follow(p.Found({7, 1, 0}));
  EXPECT_EQ(p.pool->currentParticles.size(), 4u);
  EXPECT_NE(p.Followed(3), d);
}
