#pragma once
// Short hands for scene builders that lay out interface elements.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace UiBuild {

/// A new interface element under `parent`: anchors, pivot, anchored position and size.
engine::RectTransform* Element(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                               engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                               engine::Vector2 size);
/// An element that fills its parent, inset by `inset` units on every side.
engine::RectTransform* Fill(const std::string& name, engine::Transform* parent, float inset = 0);
/// A template element (kept out of the scenes, for Instantiate).
engine::RectTransform* TemplateElement(const std::string& name, engine::Vector2 size);

engine::Image* AddImage(engine::RectTransform* rt, engine::SpritePtr sprite,
                        engine::Color color = engine::Color::white(), bool sliced = false);
engine::Text* AddText(engine::RectTransform* rt, const std::string& text, float size,
                      engine::Color color = engine::Color::black(),
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
engine::Button* AddButton(engine::RectTransform* rt, std::function<void()> onClick, bool pressScale = true);
/// A collider that follows the element's rectangle, so world-space touch tests see the element.
void AddRectCollider(engine::RectTransform* rt);

}  // namespace UiBuild
