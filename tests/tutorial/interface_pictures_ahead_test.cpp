// The interface's pictures drawn in code may be drawn ahead on a worker while a loading screen
// plays: the scene built later gets the same pixels without drawing them again, and without
// threads to spare they are drawn one at each ask, on the caller's thread.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "Scripts/Scenes/UiSprites.h"
#include "engine/render/PictureQueue.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A shading that counts its samples and the threads it ran on.
struct Shade {
  std::mutex m;
  int samples = 0;
  std::set<std::thread::id> threads;
  std::function<Color(float, float)> Function() {
    return [this](float x, float y) {
      std::lock_guard lock(m);
      ++samples;
      threads.insert(std::this_thread::get_id());
      return Color(x / 8, y / 8, 0.5f, x < 4 ? 1.0f : 0.5f);
    };
  }
  int Samples() {
    std::lock_guard lock(m);
    return samples;
  }
};

}  // namespace

TEST(InterfacePicturesAhead, DrawnAheadTheyAreTheSamePixelsAndAreNotDrawnAgain) {
  for (bool worker : {true, false}) {
    SCOPED_TRACE(worker ? "on a worker" : "without threads");
    testing_support::TestWorld w;
    PictureQueue::DecodeOnCallersThread(!worker);
    const std::string tag = worker ? "worker" : "here";
    Shade ahead, atOnce;
    UiSprites::DrawAhead([&] {
      EXPECT_EQ(UiSprites::Draw("test-ahead-" + tag, 8, 8, ahead.Function()), nullptr) << "nothing yet to show";
      EXPECT_EQ(UiSprites::Draw("test-ahead-" + tag + "-2", 8, 8, ahead.Function()), nullptr);
    });
    if (!worker) {
      EXPECT_EQ(ahead.Samples(), 0) << "nothing is drawn as it is asked for";
      EXPECT_FALSE(UiSprites::DrawnAhead());  // one picture at each ask
      EXPECT_EQ(ahead.Samples(), 8 * 8 * 16);
    }
    while (!UiSprites::DrawnAhead()) std::this_thread::yield();
    PictureQueue::DecodeOnCallersThread(false);
    EXPECT_EQ(ahead.Samples(), 2 * 8 * 8 * 16);
    EXPECT_EQ(ahead.threads.count(std::this_thread::get_id()), worker ? 0u : 1u);

    SpritePtr drawn = UiSprites::Draw("test-ahead-" + tag, 8, 8, ahead.Function());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(ahead.Samples(), 2 * 8 * 8 * 16) << "the build found the pixels drawn";
    SpritePtr reference = UiSprites::Draw("test-ahead-" + tag + "-at-once", 8, 8, atOnce.Function());
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(drawn->pixels, nullptr);
    ASSERT_NE(reference->pixels, nullptr);
    EXPECT_EQ(drawn->pixels->rgba, reference->pixels->rgba);
    EXPECT_NE(w.null.renderer.texture(drawn->texture), nullptr);
    // The sprite shares the pixels drawn for the run rather than holding a copy of its own.
    EXPECT_EQ(drawn->pixels, UiSprites::Pixels("test-ahead-" + tag, [] { return Bitmap(); }));
  }
}
