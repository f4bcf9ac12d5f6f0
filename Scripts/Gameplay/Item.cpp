#include "Scripts/Gameplay/Item.h"

#include <memory>

#include "Scripts/Gameplay/FlightLayer.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void Item::Clicked() {
  Ref<Item> self(this);
  OnClick.Invoke();
  if (self) OnClickItem.Invoke(this);
}

SpriteRenderer* Item::spriteRenderer() {
  if (!spriteRenderer_) spriteRenderer_ = GetComponentInChildren<SpriteRenderer>(true);
  return spriteRenderer_.get();
}

void Item::SetSprite(SpritePtr newSprite) {
  sprite = std::move(newSprite);
  if (SpriteRenderer* sr = spriteRenderer()) sr->sprite = sprite;
  collected_ = false;
}

void Item::Rename(const std::string& newId) {
  id = newId;
  if (sprite) {
    // The renamed sprite shares the picture's texture, so it keeps the original alive with it.
    SpriteImport same;
    same.pivot = sprite->pivot;
    same.pixelsPerUnit = sprite->pixelsPerUnit;
    same.border = sprite->border;
    sprite = Sprites::FromRegion(sprite, sprite->rect, newId, same);
  }
  gameObject()->name = newId;
}

void Item::MoveTo(Transform* target) {
  collected_ = true;
  isActive_ = false;
  SpriteRenderer* sr = spriteRenderer();
  if (sr) sr->sortingOrder = 200;
  // Above the interface too: it flies into the left bar and lands on its slot there.
  FlightLayer::Lift(gameObject());
  Ref<Item> self(this);
  OnMoveStart.Invoke();
  if (!self) return;

  Transform* t = transform();
  Vector3 s = t->localScale();
  auto grow = [](float v) { return v + 0.2f * (v > 0 ? 1.0f : -1.0f); };
  Vector3 pulse{grow(s.x), grow(s.y), s.z};
  Ref<Transform> goal(target);
  Ref<SpriteRenderer> renderer(sr);
  Tweens::Sequence()
      .Append(Tweens::Scale(t, pulse, 0.25f).SetEase(Ease::OutCubic))
      .Append(Tweens::Scale(t, s, 0.25f).SetEase(Ease::InCubic))
      .SetTarget(t)
      .OnComplete([self, goal, renderer] {
        Item* item = self.get();
        if (!item) return;
        if (SpriteRenderer* r = renderer.get())
          Tweens::To([renderer] { return renderer ? renderer->color.a : 0.0f; },
                     [renderer](float a) {
                       if (renderer) renderer->color.a = a;
                     },
                     0.0f, 1.2f)
              .SetEase(Ease::InQuad)
              .SetTarget(r);
        // The slot is an interface element that stays put on the screen while the view pans or
        // glides to a hint: the flight heads for where the slot is in each frame, so that it
        // ends on the slot whatever the camera does meanwhile.
        Transform* body = item->transform();
        Ref<Transform> moving(body);
        const Vector3 from = body->position();
        auto progress = std::make_shared<float>(0.0f);
        Tweens::To([progress] { return *progress; },
                   [progress, moving, goal, from](float p) {
                     *progress = p;
                     Vector3 to = goal ? goal->position() : from;
                     if (moving) moving->SetPosition(from + (to - from) * p);
                   },
                   1.0f, 0.9f)
            .SetEase(Ease::InOutQuad)
            .SetTarget(body)
            .OnComplete([self] {
              if (Item* it = self.get()) {
                it->gameObject()->SetActive(false);
                it->OnMoveEnd.Invoke();
              }
            });
      });
}
