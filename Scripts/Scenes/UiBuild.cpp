/*
 * Helpers that create interface objects and put ready-set components on them. Element is the base
 * that Fill builds on, while TemplateElement does its own shorter setup for templates, which have
 * no parent here.
 */
#include "Scripts/Scenes/UiBuild.h"

#include "Scripts/RectCollider.h"

using namespace engine;

namespace UiBuild {

RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create<RectTransform>(name, parent);
  // The cast holds because the object was created with a RectTransform as its transform.
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  rt->SetLocalScale(Vector3::one());
  return rt;
}

RectTransform* Fill(const std::string& name, Transform* parent, float inset) {
  RectTransform* rt = Element(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The anchors are the parent's corners, so the upper offset is negative to move inwards. An
  // inset of 9 in a parent of 800 by 56 leaves 782 by 38.
  rt->SetOffsetMin({inset, inset});
  rt->SetOffsetMax({-inset, -inset});
  return rt;
}

RectTransform* TemplateElement(const std::string& name, Vector2 size) {
  GameObject* go = GameObject::CreateTemplate<RectTransform>(name);
  auto* rt = static_cast<RectTransform*>(go->transform());
  // Pivot, position and scale keep their defaults here, unlike in Element.
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta(size);
  return rt;
}

Image* AddImage(RectTransform* rt, SpritePtr sprite, Color color, bool sliced) {
  return rt->gameObject()->AddComponent<Image>([&](Image& img) {
    // The sprite is moved out of the captured parameter, so this callback can only be run once.
    img.SetSprite(std::move(sprite));
    img.SetColor(color);
    if (sliced) img.type = Image::Type::Sliced;
  });
}

Text* AddText(RectTransform* rt, const std::string& text, float size, Color color, TextAnchor align) {
  return rt->gameObject()->AddComponent<Text>([&](Text& t) {
    t.SetText(text);
    t.fontSize = size;
    t.SetColor(color);
    t.alignment = align;
    // Labels take no raycasts, so they don't catch a press meant for the button under them.
    t.raycastTarget = false;
  });
}

Button* AddButton(RectTransform* rt, std::function<void()> onClick, bool pressScale) {
  Button* b = rt->gameObject()->AddComponent<Button>([&](Button& btn) { btn.scaleOnPress = pressScale; });
  // An empty handler is skipped, so callers may pass null and add listeners later.
  if (onClick) b->onClick.AddListener(std::move(onClick));
  return b;
}

void AddRectCollider(RectTransform* rt) { rt->gameObject()->AddComponent<RectCollider>(); }

}  // namespace UiBuild
