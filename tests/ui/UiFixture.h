#pragma once
// A canvas on the null backend and small builders for interface trees.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace ui_test {

using namespace engine;

inline RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

/// A child rectangle: anchors, anchored position, size delta and pivot in one call.
inline RectTransform* Panel(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                            Vector2 anchored, Vector2 sizeDelta, Vector2 pivot = {0.5f, 0.5f}) {
  GameObject* go = GameObject::Create<RectTransform>(name, parent);
  RectTransform* rt = Rt(go);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(sizeDelta);
  rt->SetAnchoredPosition(anchored);
  return rt;
}

/// A panel with a plain-colour image.
inline Image* ImagePanel(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 anchored, Vector2 sizeDelta, Color color = Color::white()) {
  RectTransform* rt = Panel(name, parent, anchorMin, anchorMax, anchored, sizeDelta);
  Image* img = rt->gameObject()->AddComponent<Image>();
  img->SetColor(color);
  return img;
}

/// A solid sprite of the given pixel size.
inline SpritePtr SolidSprite(int w, int h, Color c, const std::string& name = "solid") {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < b.rgba.size(); i += 4) {
    b.rgba[i] = c.R8();
    b.rgba[i + 1] = c.G8();
    b.rgba[i + 2] = c.B8();
    b.rgba[i + 3] = c.A8();
  }
  return Sprites::FromBitmap(std::move(b), name);
}

/// An overlay canvas filling an 800 x 600 screen (one canvas unit per pixel).
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    world.null.renderer.Resize(800, 600);
    GameObject* go = GameObject::Create<RectTransform>("Canvas");
    canvas = go->AddComponent<Canvas>();
    root = Rt(go);
  }
  testing_support::TestWorld world;
  Canvas* canvas = nullptr;
  RectTransform* root = nullptr;
};

}  // namespace ui_test
