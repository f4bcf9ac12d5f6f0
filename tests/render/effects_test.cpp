#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
void MakeCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform()->SetPosition({0, 0, -10});
  go->AddComponent<Camera>();
}

ParticleSystem* MakeEffect(Vector3 pos) {
  GameObject* go = GameObject::Create("Sparkles");
  go->transform()->SetPosition(pos);
  return go->AddComponent<ParticleSystem>([](ParticleSystem& p) {
    p.burstCount = 5;
    p.startLifetime = 0.5f;
    p.lifetimeVariation = 0;
    p.duration = 0.25f;
    p.startColor = Color(1, 1, 0, 1);
  });
}
}  // namespace

TEST(ParticleSystem, ABurstFadesOutAndThenStopsPlaying) {
  TestWorld w;
  MakeCamera();
  ParticleSystem* p = MakeEffect({1, 1, 0});
  w.Step();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(w.null.renderer.rects().empty());

  p->Play();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 5);
  w.Step();
  ASSERT_EQ(w.null.renderer.rects().size(), 5u);  // plain squares: texture 0 in the start colour
  float firstAlpha = w.null.renderer.rects()[0].tint.a;
  EXPECT_EQ(w.null.renderer.rects()[0].texture, 0u);
  EXPECT_LT(firstAlpha, 1.0f);
  w.Run(0.25f);
  ASSERT_EQ(w.null.renderer.rects().size(), 5u);
  EXPECT_LT(w.null.renderer.rects()[0].tint.a, firstAlpha);
  EXPECT_TRUE(p->isPlaying());  // the cycle is over but particles live on
  EXPECT_FALSE(p->isEmitting());
  w.Run(0.35f);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(w.null.renderer.rects().empty());

  // Play again, then Stop: it stops playing at once; its particles may finish or be cleared.
  p->Play();
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->IsAlive());
  p->Play();
  p->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(p->IsAlive());
}

TEST(ParticleSystem, LoopingEmitsEveryCycleAndLocalParticlesFollowTheObject) {
  TestWorld w;
  MakeCamera();
  ParticleSystem* p = MakeEffect({0, 0, 0});
  p->loop = true;
  p->startSpeedMin = p->startSpeedMax = 0;  // particles stay where they were born
  p->Play();
  w.Run(0.3f);  // one more burst after 0.25 s
  EXPECT_EQ(p->particleCount(), 10);
  EXPECT_TRUE(p->isPlaying());
  // Moving the effect carries its particles: they are drawn around its new position.
  p->transform()->SetPosition({2, 0, 0});
  w.Step();
  Camera* cam = Camera::main();
  Vector3 centre = cam->WorldToScreenPoint({2, 0, 0});
  for (const auto& r : w.null.renderer.rects()) EXPECT_NEAR(r.dest.center().x, centre.x, 0.5f);
}

TEST(Animator, OpenAndCloseClipsCallBackAtTheirEnds) {
  TestWorld w;
  GameObject* icon = GameObject::Create("Icon");
  auto* anim = icon->AddComponent<Animator>();
  auto& clip = anim->AddBool("IsOpen", 0.5f, 0.25f);
  std::vector<std::string> moments;
  clip.onEnd.AddListener([&] { moments.push_back("open@" + std::to_string(w.engine->frameCount())); });
  clip.offEnd.AddListener([&] { moments.push_back("closed@" + std::to_string(w.engine->frameCount())); });
  w.dt = 0.1f;

  anim->SetBool("IsOpen", true);
  EXPECT_TRUE(anim->GetBool("IsOpen"));
  w.Steps(4);
  EXPECT_TRUE(moments.empty());
  EXPECT_NEAR(anim->normalizedTime("IsOpen"), 0.8f, 1e-4f);
  w.Step();  // 0.5 s
  EXPECT_EQ(moments, (std::vector<std::string>{"open@5"}));
  anim->SetBool("IsOpen", true);  // already true: no new clip
  w.Steps(5);
  EXPECT_EQ(moments.size(), 1u);

  // Closing half-way through an opening abandons the opening.
  anim->SetBool("IsOpen", false);
  anim->SetBool("IsOpen", true);
  w.Steps(2);
  anim->SetBool("IsOpen", false);
  w.Steps(3);
  EXPECT_EQ(moments, (std::vector<std::string>{"open@5", "closed@15"}));
  EXPECT_FALSE(anim->IsPlaying("IsOpen"));

  // While its object is inactive the animation waits.
  anim->SetBool("IsOpen", true);
  icon->SetActive(false);
  w.Steps(10);
  EXPECT_EQ(moments.size(), 2u);
  icon->SetActive(true);
  w.Steps(5);
  EXPECT_EQ(moments.size(), 3u);

  LogCapture log;
  anim->SetBool("IsClosed", true);
  EXPECT_TRUE(log.Contains("parameter 'IsClosed' does not exist", LogLevel::Warning));
  EXPECT_FALSE(anim->GetBool("IsClosed"));
}
