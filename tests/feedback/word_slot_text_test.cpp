// The word of a word slot on the null shaper (half the font size per letter): inner capitals get
// a blank, a word as wide as its window stands still and one unit wider scrolls, the copies are as
// wide as the word and one cycle apart, and the word is measured again when its window changes.
#include <gtest/gtest.h>

#include "Scripts/UI_ItemSlotTextContainer.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace ui_test;

class WordSlot : public UiTest {
 protected:
  WordSlot() {
    // A window of 100 units (10 letters at size 20) with a row of two labels, as the game's slot.
    window = Panel("Window", root, {0, 0}, {0, 0}, {300, 300}, {100, 40});
    window->gameObject()->AddComponent<RectMask2D>();
    RectTransform* row = Panel("Row", window, {0, 0}, {0, 1}, {0, 0}, {600, 0}, {0, 0.5f});
    hlg = row->gameObject()->AddComponent<HorizontalLayoutGroup>([](HorizontalLayoutGroup& h) {
      h.spacing = 30;
      h.childControlWidth = false;
      h.childControlHeight = true;
      h.childForceExpandWidth = false;
      h.childAlignment = TextAnchor::MiddleLeft;
    });
    std::vector<Ref<Text>> texts;
    for (int i = 0; i < 2; ++i) {
      RectTransform* t = Panel(i ? "Copy" : "Word", row, {0, 0.5f}, {0, 0.5f}, {0, 0}, {80, 30});
      Text* label = t->gameObject()->AddComponent<Text>();
      label->fontSize = 20;
      label->wordWrapping = false;
      label->alignment = TextAnchor::MiddleCenter;
      texts.emplace_back(label);
    }
    word = window->gameObject()->AddComponent<UI_ItemSlotTextContainer>([&](UI_ItemSlotTextContainer& c) {
      c.moveSpeed = 60;
      c.hlg = hlg;
      c.mask = window;
      c.texts = texts;
    });
    first = texts[0].get();
    copy = texts[1].get();
    world.Step();
  }
  // A label's left edge and width in the window's units.
  float Left(Text* t) const {
    auto* rt = Rt(t->gameObject());
    return window->InverseTransformPoint(rt->TransformPoint({rt->rect().x, 0, 0})).x - window->rect().x;
  }
  float Width(Text* t) const { return Rt(t->gameObject())->rect().width; }

  RectTransform* window = nullptr;
  HorizontalLayoutGroup* hlg = nullptr;
  UI_ItemSlotTextContainer* word = nullptr;
  Text* first = nullptr;
  Text* copy = nullptr;
};

TEST_F(WordSlot, InnerCapitalsAreSpacedOut) {
  for (auto [in, out] : {std::pair{"WaterBucket", "Water Bucket"}, std::pair{"Police Car", "Police Car"},
                         std::pair{"Ball", "Ball"}, std::pair{"iPad", "i Pad"}}) {
    word->SetText(in);
    EXPECT_EQ(first->text(), out);
    EXPECT_EQ(copy->text(), out);
  }
}

TEST_F(WordSlot, AWordAsWideAsItsWindowStandsStillAndOneUnitMoreScrolls) {
  word->SetText("abcdefghij");  // 100 units
  world.Run(0.5f);
  EXPECT_FALSE(word->isMovementActive);
  EXPECT_FLOAT_EQ(Left(first), 0);
  EXPECT_FLOAT_EQ(Width(first), 100) << "centred in the whole window";
  EXPECT_FALSE(copy->gameObject()->activeSelf()) << "no copy beside a word that fits";

  window->SetSizeDelta({99, 40});
  world.Step();  // the window narrowed after the word was set (the bar's layout, a new screen)
  EXPECT_TRUE(word->isMovementActive);
  EXPECT_FLOAT_EQ(Width(first), 100) << "as wide as the word";
  EXPECT_FLOAT_EQ(Width(copy), 100);
  EXPECT_TRUE(copy->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(word->midlePoint, 130);

  window->SetSizeDelta({100, 40});
  world.Step();
  EXPECT_FALSE(word->isMovementActive);
  EXPECT_FLOAT_EQ(hlg->padding.left, 0) << "back at its place";
}

TEST_F(WordSlot, ALongWordRunsLeftAndComesRoundSeamlessly) {
  word->SetText("abcdefghijklmnop");  // 160 units in a window of 100
  ASSERT_TRUE(word->isMovementActive);
  EXPECT_FLOAT_EQ(Left(first), 0) << "it starts with its first letter in view";
  EXPECT_FLOAT_EQ(Width(first), 160);
  EXPECT_FLOAT_EQ(Left(copy) - Left(first), 190) << "the copy one cycle further on";
  float before = Left(first), lowest = 0;
  bool wrapped = false;
  for (int i = 0; i < 400 && !wrapped; ++i) {
    float copyBefore = Left(copy);
    world.Step();
    float now = Left(first);
    lowest = std::min(lowest, now);
    if (now > before) {
      EXPECT_NEAR(now, copyBefore, 1.0f + word->moveSpeed * world.dt) << "the copy takes the word's place";
      wrapped = true;
    } else {
      EXPECT_NEAR(before - now, word->moveSpeed * world.dt, 1.0f);
    }
    before = now;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_LE(lowest, 100 - 160 - 30) << "its last letter went past the window's right edge, into view";
}

}  // namespace
