// The shortcuts for sprite renderers and interface elements tween the right property of the
// right object and end with it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiTweens.h"
#include "tests/tween/TweenTestSupport.h"

using namespace engine;

// The timed tweens here are linear, so after 0.25 of 0.5 s a value must be halfway from start to
// end; the default ease would already be at three quarters.
TEST(ComponentTweens, ColoursAndAlphasOfRenderersImagesAndGroups) {
  tween_test::World w;
  auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
  sprite->color = Color(0.2f, 0.4f, 0.6f, 1);
  GameObject* ui = GameObject::Create<RectTransform>("Ui");
  auto* image = ui->AddComponent<Image>();
  auto* group = ui->AddComponent<CanvasGroup>();
  image->SetColor(Color(0, 0, 0, 1));

  Tweens::Fade(sprite, 0.0f, 0.5f).SetEase(Ease::Linear);  // alpha only: the tint stays
  Tweens::Tint(image, Color(1, 1, 1, 0.5f), 0.5f).SetEase(Ease::Linear);
  Tweens::Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear);
  w.Seconds(0.25f);
  EXPECT_EQ(sprite->color, Color(0.2f, 0.4f, 0.6f, 0.5f));
  // Tint drives alpha along with the colour: the channels go from 0 to 1 and pass 0.5, while alpha
  // goes from 1 to 0.5 and passes 0.75.
  EXPECT_EQ(image->color(), Color(0.5f, 0.5f, 0.5f, 0.75f));
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  w.Seconds(0.25f);
  EXPECT_EQ(sprite->color.a, 0.0f);
  EXPECT_EQ(image->color(), Color(1, 1, 1, 0.5f));
  EXPECT_EQ(group->alpha(), 0.0f);

  // Fading an image keeps its colour; the tween belongs to the image.
  Tweens::Fade(image, 1.0f, 0.5f);
  // No SetId or SetTarget was called, so the shortcut itself must have tied the tween to the
  // image.
  EXPECT_TRUE(Tweens::IsTweening(image));
  Destroy(image);
  w.Seconds(0.5f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(ComponentTweens, RectanglesAndScrollBars) {
  tween_test::World w;
  // The downcast holds only because the object was created with a RectTransform as its transform.
  auto* rect = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Bar")->transform());
  rect->SetAnchoredPosition({100, 20});
  rect->SetSizeDelta({50, 50});
  // This tween and the next share one rect but drive separate properties. Only x moves here: 100
  // to 0 passes 50 while y keeps 20.
  Tweens::AnchorPosX(rect, 0.0f, 0.5f).SetEase(Ease::Linear);
  Tweens::SizeDelta(rect, {0, 10}, 0.5f).SetEase(Ease::Linear);
  auto* bar = GameObject::Create<RectTransform>("Scrollbar")->AddComponent<Scrollbar>();
  float heard = -1;
  bar->onValueChanged.AddListener([&](float v) { heard = v; });
  bar->SetValue(0);
  Tweens::ScrollValue(bar, 1.0f, 0.5f).SetEase(Ease::Linear);
  w.Seconds(0.25f);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(50, 20));
  EXPECT_EQ(rect->sizeDelta(), Vector2(25, 30));
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  // The listener hears the tweened value, so the tween must change the bar in a way that notifies,
  // not just store the number.
  EXPECT_FLOAT_EQ(heard, 0.5f);
  w.Seconds(0.25f);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 20));
  EXPECT_EQ(rect->sizeDelta(), Vector2(0, 10));
  EXPECT_EQ(bar->value(), 1.0f);
}
