/*
 * Runs a timed splash, then starts loading the next scene. Start queues every step in one
 * sequence, and the load begins only in its completion callback. With the default timings that is
 * 2.5 + 1 + 5 + 0.5 = 9 seconds in.
 */
#include "Scripts/Managers/PreloadManager.h"

#include "Scripts/LoadBar.h"
#include "engine/core/Scene.h"
#include "engine/core/Wiring.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void PreloadManager::Start() {
  WIRING_REQUIRE(spriteRenderer);
  SpriteRenderer* cover = spriteRenderer.get();
  Ref<SpriteRenderer> c(cover);
  Ref<PreloadManager> self(this);
  auto fade = [c](float to, float seconds) {
    return Tweens::To([c] { return c ? c->color.a : 0.0f; },
                      [c](float a) {
                        if (c) c->color.a = a;
                      },
                      to, seconds)
        .SetTarget(c.get());
  };
  Tweens::Sequence()
      .AppendInterval(delay)
      .Append(fade(0.0f, duration))
      .AppendInterval(prundelLogoDuration)
      .Append(fade(1.0f, duration * 0.5f))
      .SetTarget(this)
      .OnComplete([self] {
        // The component may be gone by now, so it is looked up again before its fields are read.
        PreloadManager* p = self.get();
        if (!p) return;
        auto op = SceneManager::LoadSceneAsync(p->nextScene);
        if (op && p->LoadingBar) p->LoadingBar->Set(op);
      });
}
