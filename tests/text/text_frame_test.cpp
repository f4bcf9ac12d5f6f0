// Labels drawn by the interface on the off-screen SDL backend: the whole road from markup to the
// screen (shaping, the cached texture, placement and pixel snapping, tint).
#include <gtest/gtest.h>

#include "backends/sdl/TextShaperSdl.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/OffscreenWorld.h"

using namespace engine;

namespace {

// Draws real labels through a canvas into an off-screen SDL picture. The constructor swaps the
// world's engine for one that has a text shaper, then makes the canvas that becomes `root`. Box
// hangs a filled rectangle under `root` and Label puts text inside such a box, so a test builds
// its scene from nested calls, renders one frame and compares it with a stored picture.
class TextFrame : public ::testing::Test {
 protected:
  TextFrame() : world(480, 240) {
    // The off-screen world comes without a shaper: give its engine one.
    world.engine.reset();
    Platform p = world.sdl->platform();
    p.clock = &world.clock;
    p.input = &world.input;
    p.text = &shaper;
    world.engine = std::make_unique<Engine>(p);
    world.engine->clearColor = Color(0.93f, 0.95f, 1.0f, 1);
    GameObject* go = GameObject::Create<RectTransform>("Canvas");
    go->AddComponent<Canvas>();
    root = static_cast<RectTransform*>(go->transform());
  }

  RectTransform* Box(const std::string& name, Vector2 centre, Vector2 size, Color fill) {
    GameObject* go = GameObject::Create<RectTransform>(name, root);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // Both anchors sit in the canvas's bottom-left corner, so positions count from there and the
    // size delta is the full size.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    go->AddComponent<Image>()->SetColor(fill);
    return rt;
  }
  Text* Label(RectTransform* box, const std::string& text, float size, TextAnchor anchor, Color color) {
    GameObject* go = GameObject::Create<RectTransform>("Label", box);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // Stretched over the box, so the negative delta is a margin: a 460 x 44 box leaves 448 x 36
    // for text.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({-12, -8});
    Text* t = go->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->alignment = anchor;
    t->SetColor(color);
    return t;
  }

  // Members are destroyed in reverse order, so it must stay declared before `world`, whose engine
  // keeps a pointer to it.
  sdl::SdlTextShaper shaper;  // outlives the engine
  testing_support::OffscreenWorld world;
  RectTransform* root = nullptr;
};

TEST_F(TextFrame, LabelsOnACanvasMatchTheirGolden) {
  Color ink(0.12f, 0.12f, 0.2f, 1);
  Label(Box("Title", {240, 214}, {460, 44}, Color(1, 0.85f, 0.3f, 1)), "<b>Peek</b> & <i>Find</i>", 30,
        TextAnchor::MiddleCenter, ink);
  Label(Box("Score", {90, 160}, {160, 48}, Color::white()), "<color=#D02020><size=36>3</size></color> / 10", 24,
        TextAnchor::MiddleLeft, ink);
  // The text starts right to left, so MiddleRight names the line's end and places it at the left
  // edge.
  Label(Box("Hebrew", {330, 160}, {280, 48}, Color::white()), "נשארו 3 מתוך 10", 24, TextAnchor::MiddleRight, ink);
  Text* thai = Label(Box("Thai", {130, 70}, {240, 100}, Color(0.85f, 1, 0.85f, 1)), "ค้นหาสิ่งของที่ซ่อนอยู่ในภาพให้ครบทุกชิ้น", 22,
                     TextAnchor::UpperLeft, ink);
  Text* fit = Label(Box("Fit", {370, 70}, {200, 100}, Color(0.85f, 0.9f, 1, 1)),
                    "Auto-size makes this sentence fit its box", 60, TextAnchor::LowerCenter, ink);
  fit->autoSize = true;
  fit->fontSizeMin = 8;
  fit->fontSizeMax = 60;
  // Replaces the ink colour; without tags, colour and alpha are applied as the tint.
  fit->SetColor(Color(0.1f, 0.2f, 0.6f, 0.8f));

  auto frame = world.Frame();
  ASSERT_TRUE(frame);
  EXPECT_GE(thai->lineCount(), 2);
  EXPECT_LT(fit->renderedFontSize(), 60);
  EXPECT_GE(fit->renderedFontSize(), 8);
  std::string message;
  EXPECT_TRUE(
      testing_support::MatchesGolden(*frame, std::string(PEEKFIND_TEST_DATA) + "/text/frame_labels.png", 4.0, &message))
      << message;
  // A steady frame draws no text again.
  int before = thai->renderCount() + fit->renderCount();
  world.Step();
  world.Step();
  EXPECT_EQ(thai->renderCount() + fit->renderCount(), before);
}

}  // namespace
