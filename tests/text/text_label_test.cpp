// The text label on an overlay canvas, with the fixed-metric null shaper (half the font size per
// character, lines one font size tall): placement, caching of its texture, colours, auto-size and
// the sizes it reports to layout.
#include <gtest/gtest.h>

#include "backends/null/NullTextShaper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class TextLabel : public ::testing::Test {
 protected:
  TextLabel() {
    world.null.renderer.Resize(800, 600);
    world.engine.reset();
    Platform p = world.null.platform();
    p.text = &shaper;
    world.engine = std::make_unique<Engine>(p);
    GameObject* go = GameObject::Create<RectTransform>("Canvas");
    go->AddComponent<Canvas>();
    root = static_cast<RectTransform*>(go->transform());
  }

  // A 200 x 100 label centred on the screen (400, 300).
  Text* Label(const std::string& text, float size = 20) {
    GameObject* go = GameObject::Create<RectTransform>("Label", root);
    rect = static_cast<RectTransform*>(go->transform());
    rect->SetSizeDelta({200, 100});
    Text* t = go->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    return t;
  }

  // What the last frame drew with the label's texture.
  const null::RecordingRenderer::RectDraw* Drawn() {
    for (const auto& r : world.null.renderer.rects())
      if (r.texture != 0) return &r;
    return nullptr;
  }
  const Bitmap* Texture() {
    auto* d = Drawn();
    return d ? world.null.renderer.texture(d->texture) : nullptr;
  }

  null::NullTextShaper shaper;  // outlives the engine
  testing_support::TestWorld world;
  RectTransform* root = nullptr;
  RectTransform* rect = nullptr;
};

TEST_F(TextLabel, AlignmentPlacesTheTextInItsRectangle) {
  // "abcd" at 20 is 40 x 20; the rectangle spans x 300..500, y 250..350 on the screen.
  struct Case {
    TextAnchor anchor;
    float x, y;  // bottom-left of the text on the screen
  } cases[] = {
      {TextAnchor::UpperLeft, 300, 330},  {TextAnchor::UpperCenter, 380, 330},  {TextAnchor::UpperRight, 460, 330},
      {TextAnchor::MiddleLeft, 300, 290}, {TextAnchor::MiddleCenter, 380, 290}, {TextAnchor::MiddleRight, 460, 290},
      {TextAnchor::LowerLeft, 300, 250},  {TextAnchor::LowerCenter, 380, 250},  {TextAnchor::LowerRight, 460, 250},
  };
  Text* t = Label("abcd");
  for (const Case& c : cases) {
    t->alignment = c.anchor;
    world.Step();
    auto* d = Drawn();
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->dest.x, c.x, 0.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(d->dest.y, c.y, 0.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(d->dest.width, 40, 0.01f);
    EXPECT_NEAR(d->dest.height, 20, 0.01f);
  }
}

TEST_F(TextLabel, TextThatStartsRightToLeftBeginsAtTheRight) {
  // Four characters (40 units wide) in the rectangle x 300..500: left and right alignment name
  // the start and the end of a line, which the first letter with a direction decides.
  struct Case {
    const char* text;
    TextAnchor anchor;
    float x;
  } cases[] = {
      {"שלום", TextAnchor::UpperLeft, 460},      {"שלום", TextAnchor::MiddleRight, 300},
      {"سلام", TextAnchor::LowerLeft, 460},      {"שלום", TextAnchor::UpperCenter, 380},
      {"3 אב", TextAnchor::UpperLeft, 460},       // a number first decides nothing
      {"ab ש", TextAnchor::UpperLeft, 300},       // a Latin letter first reads left to right
      {"<b>אב</b>", TextAnchor::UpperLeft, 480},  // tags are not letters
  };
  Text* t = Label("");
  for (const Case& c : cases) {
    t->SetText(c.text);
    t->alignment = c.anchor;
    world.Step();
    auto* d = Drawn();
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->dest.x, c.x, 0.01f) << c.text << " " << static_cast<int>(c.anchor);
  }
}

TEST_F(TextLabel, TheTextureIsDrawnAgainOnlyWhenItsPixelsChange) {
  Text* t = Label("aaa bbb ccc");
  world.Steps(3);
  EXPECT_EQ(t->renderCount(), 1);
  TextureId first = Drawn()->texture;

  // Tint, fade and move: the same texture.
  t->SetColor(Color(1, 0, 0, 0.5f));
  rect->SetAnchoredPosition({30, -20});
  world.Steps(2);
  EXPECT_EQ(t->renderCount(), 1);
  EXPECT_EQ(Drawn()->tint, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(Drawn()->texture, first);

  // Taller: no effect without auto-size. Narrower than the text while wrapping: new lines.
  rect->SetSizeDelta({200, 300});
  world.Step();
  EXPECT_EQ(t->renderCount(), 1);
  rect->SetSizeDelta({70, 300});
  world.Step();
  EXPECT_EQ(t->renderCount(), 2);
  EXPECT_EQ(t->lineCount(), 2);

  t->wordWrapping = false;
  world.Step();
  EXPECT_EQ(t->renderCount(), 3);
  rect->SetSizeDelta({60, 300});  // no wrapping: the width does not matter
  world.Step();
  EXPECT_EQ(t->renderCount(), 3);

  t->SetText("other");
  world.Step();
  t->fontSize = 30;
  world.Step();
  t->bold = true;
  world.Step();
  EXPECT_EQ(t->renderCount(), 6);
  EXPECT_EQ(Drawn()->texture, first) << "the texture is reused, not leaked";
}

// A word dictionary that arrives after the labels were laid out changes where their lines may end:
// every label, the unchanged ones too, is laid out and drawn again, once.
TEST_F(TextLabel, ANewWayOfBreakingLinesDrawsEveryLabelAgainOnce) {
  Text* first = Label("aaa bbb ccc");
  Text* second = Label("ddd");
  world.Steps(2);
  ASSERT_EQ(first->renderCount(), 1);
  ASSERT_EQ(second->renderCount(), 1);
  Text::LineBreaksChanged();
  world.Steps(3);
  EXPECT_EQ(first->renderCount(), 2);
  EXPECT_EQ(second->renderCount(), 2);
}

TEST_F(TextLabel, ColourTagsAreBakedAndTheLabelColourStillTintsTheRest) {
  Text* t = Label("<color=#FF0000>a</color>b");
  t->SetColor(Color(0, 1, 0, 0.5f));
  world.Step();
  const Bitmap* tex = Texture();
  ASSERT_NE(tex, nullptr);
  ASSERT_EQ(tex->width, 20);
  EXPECT_EQ(tex->Pixel(5, 10)[0], 255);   // "a" in its tag's red
  EXPECT_EQ(tex->Pixel(15, 10)[1], 255);  // "b" in the label's green
  EXPECT_EQ(tex->Pixel(15, 10)[0], 0);
  EXPECT_EQ(Drawn()->tint, Color(1, 1, 1, 0.5f));  // only the alpha is left to the tint

  // With tags the label colour is in the pixels, so changing it draws again; the alpha does not.
  t->SetColor(Color(0, 1, 0, 0.2f));
  world.Step();
  EXPECT_EQ(t->renderCount(), 1);
  t->SetColor(Color(0, 0, 1, 0.2f));
  world.Step();
  EXPECT_EQ(t->renderCount(), 2);
  EXPECT_EQ(Texture()->Pixel(15, 10)[2], 255);

  // Without tags the texture is white and the colour is the tint.
  t->SetText("plain");
  world.Step();
  EXPECT_EQ(Texture()->Pixel(5, 10)[1], 255);
  EXPECT_EQ(Texture()->Pixel(5, 10)[0], 255);
  EXPECT_EQ(Drawn()->tint, Color(0, 0, 1, 0.2f));
}

TEST_F(TextLabel, AutoSizePicksTheLargestSizeThatFits) {
  struct Case {
    const char* text;
    Vector2 rect;
    bool wrap;
    float expected;
  } cases[] = {
      {"abcdefghij", {100, 100}, false, 20},  // 10 characters of half the size: the width decides
      {"abcdefghij", {400, 30}, false, 30},   // the height decides
      {"abcdefghij", {400, 300}, false, 72},  // capped at the maximum
      {"abcdefghij", {10, 10}, false, 4},     // nothing fits: the minimum
      {"aaaa bbbb", {100, 40}, true, 22},     // one line at 22 beats two lines at 20
      {"abcdefghij", {50, 100}, true, 10},    // a smaller size rather than a split word
  };
  for (const Case& c : cases) {
    Text* t = Label(c.text);
    t->autoSize = true;
    t->fontSizeMin = 4;
    t->fontSizeMax = 72;
    t->wordWrapping = c.wrap;
    rect->SetSizeDelta(c.rect);
    world.Step();
    EXPECT_FLOAT_EQ(t->renderedFontSize(), c.expected) << c.text << " in " << c.rect.x << "x" << c.rect.y;
    DestroyImmediate(t->gameObject());
  }
}

TEST_F(TextLabel, PreferredSizesComeFromTheSameLayout) {
  Text* t = Label("aaa bbb ccc");
  rect->SetSizeDelta({70, 10});
  EXPECT_FLOAT_EQ(t->preferredWidth(), 110);  // unwrapped
  EXPECT_FLOAT_EQ(t->preferredHeight(), 40);  // wrapped at 70: two lines
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), 110);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(rect), 40);
  t->wordWrapping = false;
  EXPECT_FLOAT_EQ(t->preferredHeight(), 20);
  EXPECT_EQ(t->GetPreferredValues(50), Vector2(30, 60));
  t->autoSize = true;
  t->fontSizeMax = 40;
  EXPECT_FLOAT_EQ(t->preferredWidth(), 220);  // at the largest size
  t->SetText("<size=40>a</size>b");
  t->autoSize = false;
  EXPECT_FLOAT_EQ(t->preferredWidth(), 30);
  EXPECT_FLOAT_EQ(t->preferredHeight(), 40);
}

TEST_F(TextLabel, AGrowingLabelStretchesItsTextureUntilItHoldsStill) {
  Text* t = Label("pop");
  world.Step();
  ASSERT_EQ(t->renderCount(), 1);
  for (float s : {1.2f, 1.4f, 1.6f, 1.8f, 2.0f}) {
    rect->SetLocalScale({s, s, 1});
    world.Step();
    EXPECT_EQ(t->renderCount(), 1) << "scale " << s;
    EXPECT_NEAR(Drawn()->dest.width, 30 * s, 0.01f);
  }
  world.Step();  // held still: drawn once more, at the new size
  EXPECT_EQ(t->renderCount(), 2);
  EXPECT_EQ(Texture()->width, 60);
  world.Steps(3);
  EXPECT_EQ(t->renderCount(), 2);
}

TEST_F(TextLabel, ACopyDrawsItsOwnTextureAndDestroyingFreesIt) {
  Text* t = Label("hello");
  world.Step();
  GameObject* copy = Instantiate(t->gameObject(), root);
  Text* ct = copy->GetComponent<Text>();
  ASSERT_NE(ct, nullptr);
  EXPECT_EQ(ct->text(), "hello");
  EXPECT_EQ(ct->renderCount(), 0);
  world.Step();
  std::vector<TextureId> ids;
  for (const auto& r : world.null.renderer.rects())
    if (r.texture) ids.push_back(r.texture);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  DestroyImmediate(copy);
  EXPECT_EQ(world.null.renderer.texture(ids[1]), nullptr);
  EXPECT_NE(world.null.renderer.texture(ids[0]), nullptr);
}

TEST(TextLabelWithoutShaper, StaysEmptyAndSaysSoOnce) {
  LogCapture log;
  testing_support::TestWorld world([](engine::Platform& p) { p.text = nullptr; });
  GameObject* go = GameObject::Create<RectTransform>("Canvas");
  go->AddComponent<Canvas>();
  GameObject* label = GameObject::Create<RectTransform>("Label", go->transform());
  Text* t = label->AddComponent<Text>();
  t->SetText("nothing to see");
  world.Steps(3);
  EXPECT_EQ(t->preferredWidth(), 0);
  EXPECT_EQ(log.Count("no text shaper"), 1);
}

}  // namespace
