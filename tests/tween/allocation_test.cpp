// Steady use of the tweening library allocates nothing: tween slots, sequence steps and callback
// storage are recycled. Counts every global operator new while a burst of typical tweens is
// made, played to the end and replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/tween/TweenTestSupport.h"

namespace {
bool gCounting = false;
long gAllocations = 0;
}  // namespace

// The address sanitizer brings its own operators, which must not be mixed with these; under it
// the count is not taken.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCounted = false;
#else
constexpr bool kCounted = true;
// GCC sees malloc and free inside the replaced operators and takes them for a new/free mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

using namespace engine;

TEST(TweenAllocation, MakingPlayingAndEndingTweensAllocatesNothingOnceWarm) {
  if (!kCounted) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
  tween_test::World w;
  std::vector<Transform*> items;
  items.reserve(40);
  for (int i = 0; i < 40; ++i) items.push_back(w.Make("Item"));
  int completions = 0;
  auto burst = [&] {
    for (Transform* t : items) {
      Tweens::Kill(t);
      Tweens::Move(t, {3, 2, 0}, 0.25f).SetId("Burst").OnComplete([&completions] { ++completions; });
      Sequence s = Tweens::Sequence();
      s.AppendCallback([&completions] { ++completions; });
      s.Append(Tweens::Scale(t, 1.2f, 0.125f).SetEase(Ease::OutCubic));
      s.Join(Tweens::Rotate(t, {0, 0, 15}, 0.125f));
      s.Append(Tweens::Scale(t, 1.0f, 0.125f)).AppendInterval(0.0625f);
      s.SetLoops(2, LoopType::Yoyo).SetId("Burst");
    }
    Tweens::Kill("Burst");  // replace them all half way, as a repeated hint or toast does
    for (Transform* t : items) Tweens::ScaleY(t, 2.0f, 0.125f).SetId("Burst").OnUpdate([&completions] {});
  };
  for (int warm = 0; warm < 2; ++warm) {
    burst();
    w.Seconds(0.75f);
  }
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  gCounting = true;
  for (int round = 0; round < 3; ++round) {
    burst();
    w.Seconds(0.75f);
  }
  gCounting = false;
  EXPECT_EQ(gAllocations, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(items[0]->localScale().y, 2.0f);
}
