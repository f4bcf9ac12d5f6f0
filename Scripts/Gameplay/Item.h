#pragma once
// A hidden object placed in a level: its identity, its picture for the objective bar, whether it is
// still wanted, and the click and flight events through which the game reacts to it.
#include <string>

#include "Scripts/Gameplay/ITouckeable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

class Item : public engine::Behaviour, public ITouckeable {
  ENGINE_COMPONENT(Item)
 public:
  engine::Event<> OnClick;
  engine::Event<Item*> OnClickItem;
  engine::Event<> OnMoveStart;
  engine::Event<> OnMoveEnd;
  std::string id;
  engine::SpritePtr sprite;

  bool collected() const { return collected_; }
  bool isActive() const { return isActive_; }

  /// Raises OnClick, then OnClickItem(this).
  void Clicked();
  void Invoke() override { Clicked(); }
  engine::Subscription SubscribeOnClick(std::function<void()> fn) override { return OnClick.Subscribe(std::move(fn)); }

  /// Flies to `target`: a pulse, then a fade joined with a move; then the object is deactivated
  /// and OnMoveEnd raised. It is drawn on the flight layer from the start, above everything.
  void MoveTo(engine::Transform* target);
  void SetActive(bool active) { isActive_ = active; }
  void SetSprite(engine::SpritePtr newSprite);
  /// Authoring: renames the item, its sprite and its object.
  void Rename(const std::string& newId);
  engine::SpriteRenderer* spriteRenderer();

 private:
  bool collected_ = false;
  bool isActive_ = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer_;
};
