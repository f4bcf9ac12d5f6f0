// A found silhouette turns into its coloured picture, and only then does its slot shrink away;
// a picture slot, already in colour, shrinks at once as before.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/feedback/FeedbackFixture.h"

using namespace feedback_test;

namespace {

struct Frame {
  float red = 0;     // of the slot's picture: 0 for a silhouette, 1 in its own colours
  float height = 0;  // of the slot
  float swell = 1;   // of the picture
};

class SilhouetteReveal : public ::testing::Test {
 protected:
  FeedbackWorld w{testing_support::ScratchDir("feedback_reveal")};

  // Finds the apple of a level of `mode` and reads the apple's slot at these times after its
  // flight ended.
  std::vector<Frame> FindAndWatch(const std::string& mode, const std::vector<float>& times) {
    w.Play(w.content.Level("Torvex_Meadow_" + mode, {"Apple", "Ball"}, {{"Apple", {0, 0}}, {"Ball", {3, 0}}}));
    UI_ItemSlot* slot = w.bar()->currentSlots[0].get();
    bool landed = false;
    w.bar()->OnCollect.AddListener([&] { landed = true; });
    w.TapPlaced(0);
    for (int i = 0; i < 200 && !landed; ++i) w.world.Step();
    EXPECT_TRUE(landed);
    std::vector<Frame> out;
    double start = w.world.engine->time();
    for (float t : times) {
      w.world.Run(static_cast<float>(start + t - w.world.engine->time()));
      auto* rt = static_cast<engine::RectTransform*>(slot->transform());
      out.push_back({slot->image->color().r, rt->sizeDelta().y, slot->image->transform()->localScale().x});
    }
    return out;
  }
};

}  // namespace

TEST_F(SilhouetteReveal, TheShapeTakesItsColoursBeforeItsSlotShrinksAway) {
  std::vector<Frame> f = FindAndWatch("Silhouette", {0.0f, 0.4f, 0.95f, 1.45f, 1.7f});
  EXPECT_LT(f[0].red, 0.05f) << "black as the flight lands";
  EXPECT_GT(f[1].red, 0.3f);
  EXPECT_GT(f[1].swell, 1.05f) << "the shape swells as it colours";
  EXPECT_GT(f[2].red, 0.95f);
  for (int i : {1, 2}) EXPECT_FLOAT_EQ(f[i].height, f[0].height) << "the slot waits for the colours, at frame " << i;
  EXPECT_LT(f[3].height, f[0].height * 0.9f) << "then it shrinks";
  EXPECT_FLOAT_EQ(f[4].height, f[0].height) << "and comes back at the end of the list";
  EXPECT_NEAR(f[4].swell, 1, 1e-4);
}

TEST_F(SilhouetteReveal, APictureSlotShrinksAtOnce) {
  std::vector<Frame> f = FindAndWatch("Classic", {0.0f, 0.4f});
  EXPECT_LT(f[1].height, f[0].height * 0.9f);
  EXPECT_FLOAT_EQ(f[1].swell, 1);
}
