// The normalized clock and the colour, material, rotation and scale animations built on it.
#include <memory>

#include "Scripts/FakePakage/ConstantBehaviours/ConstantBehaviourSync.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantColorChange.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantColorChangeAny.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantMaterialAlpha.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantRotation.h"
#include "Scripts/FakePakage/ConstantBehaviours/ConstantScaling.h"
#include "Scripts/FakePakage/ConstantBehaviours/ImageAdapter.h"
#include "Scripts/FakePakage/ConstantBehaviours/SpriteRendererAdapter.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/motion/MotionFixture.h"

using namespace engine;
using motion_test::ExpectColor;
using motion_test::ExpectNear;

namespace {

// Steps a test world by known times and compares each animation with a value worked out by hand.
// The animations share one clock, which starts at timeOffset and advances by seconds divided by
// duration; rotation uses it directly, while the colour, material and scale animations repeat or
// mirror it within 0 to 1. The clock is tested first, then the animations that read it, then the
// component that copies clock settings onto its neighbours. Settings are given in the AddComponent
// callback, so they are in place when the component first shows its value.
const Color kFrom{0.2f, 0.4f, 0.0f, 0.0f};
// All four channels differ between the two colours, and green falls while the others rise, so a
// channel that is left out or swapped shows up.
const Color kTo{1.0f, 0.0f, 0.6f, 1.0f};

// A plain linear mix, channel by channel: 0.5 gives {0.6, 0.2, 0.3, 0.5}.
Color Between(float c) { return kFrom + (kTo - kFrom) * c; }
// The curve the animations are expected to use when none is set. It meets the straight line at 0,
// 0.5 and 1, which is why some checks below use those numbers without it.
float Ease(float t) { return AnimationCurve::EaseInOut().Evaluate(t); }

// Expected is timeOffset + seconds / duration. In the last row that is 0.75 + 0.5 / 2 = 1.
TEST(ConstantClock, NormalizedTimeCountsDurationsFromTheOffset) {
  struct Case {
    float duration, timeOffset, seconds, expected;
  } cases[] = {
      {1, 0, 1, 1},         // defaults: one unit per second
      {2, 0, 1, 0.5f},      // duration 2 advances half a unit per second
      {0.25f, 0, 1, 4},     // the clock grows without bound
      {2, 0.75f, 0.5f, 1},  // starts at the offset
  };
  for (const Case& c : cases) {
    motion_test::World w;
    auto* r = w.Make("r")->AddComponent<ConstantRotation>([&](ConstantRotation& x) {
      x.SetDuration(c.duration);
      x.timeOffset = c.timeOffset;
    });
    // Read before any step, so only the offset can be in it.
    EXPECT_FLOAT_EQ(r->normalizedTime(), c.timeOffset);
    w.Seconds(c.seconds);
    EXPECT_NEAR(r->normalizedTime(), c.expected, 1e-4f) << "duration " << c.duration << " offset " << c.timeOffset;
  }
}

TEST(ConstantClock, DurationAndSpeedStayInverse) {
  motion_test::World w;
  auto* r = w.Make("r")->AddComponent<ConstantRotation>();
  // Each setter also rewrites the other field as its reciprocal: speed 4 gives duration 1/4, and
  // duration 2 gives speed 1/2.
  r->SetSpeed(4);
  EXPECT_FLOAT_EQ(r->duration, 0.25f);
  r->SetDuration(2);
  EXPECT_FLOAT_EQ(r->speed, 0.5f);
}

TEST(ConstantClock, ZeroDurationHoldsInsteadOfRunningAway) {
  motion_test::World w;
  // Writes the field directly instead of calling SetDuration, so the zero reaches the clock's own
  // step.
  auto* r = w.Make("r")->AddComponent<ConstantRotation>([](ConstantRotation& x) { x.duration = 0; });
  w.Steps(3);
  EXPECT_FLOAT_EQ(r->normalizedTime(), 0);
  // A division by the zero duration would put an infinity or NaN into the transform, and from
  // there into its children.
  EXPECT_TRUE(std::isfinite(r->transform()->eulerAngles().z));
}

TEST(ConstantClock, EnablingRestartsOnlyWithResetOnEnable) {
  for (bool reset : {true, false}) {
    motion_test::World w;
    auto* r = w.Make("r")->AddComponent<ConstantRotation>([&](ConstantRotation& x) {
      x.timeOffset = 0.5f;
      x.resetOnEnable = reset;
    });
    w.Seconds(1);
    r->SetEnabled(false);
    w.Seconds(1);  // frozen while disabled
    EXPECT_NEAR(r->normalizedTime(), 1.5f, 1e-4f);
    r->SetEnabled(true);
    // Read without a step in between, so the restart has to happen inside the enabling itself. The
    // clock stood at 0.5 + 1 = 1.5 and either drops to the offset 0.5 or stays.
    EXPECT_NEAR(r->normalizedTime(), reset ? 0.5f : 1.5f, 1e-4f) << "resetOnEnable " << reset;
  }
}

TEST(ConstantColorChange, ColoursItsOwnImageFromCreationAndLoops) {
  motion_test::World w;
  GameObject* go = GameObject::Create<RectTransform>("img");
  Image* img = go->AddComponent<Image>();
  auto* cc = go->AddComponent<ConstantColorChange>([](ConstantColorChange& c) {
    c.startColor = kFrom;
    c.endColor = kTo;
    c.timeOffset = 0.5f;
  });
  // The callback never sets image: the component finds the Image on its own object.
  EXPECT_EQ(cc->image.get(), img);
  ExpectColor(img->color(), Between(0.5f));  // before any frame
  w.Seconds(0.25f);
  // The offset 0.5 plus 0.25 s at the default duration of 1 makes 0.75.
  ExpectColor(img->color(), Between(Ease(0.75f)));
  w.Seconds(0.5f);  // 1.25 shows what 0.25 showed: the curve repeats
  ExpectColor(img->color(), Between(Ease(0.25f)));
}

TEST(ConstantColorChange, SetFalseShowsTheOffsetColourAndSetTrueContinuesFromThere) {
  motion_test::World w;
  GameObject* go = GameObject::Create<RectTransform>("img");
  Image* img = go->AddComponent<Image>();
  auto* cc = go->AddComponent<ConstantColorChange>([](ConstantColorChange& c) {
    c.startColor = kFrom;
    c.endColor = kTo;
    c.timeOffset = 0.25f;
  });
  w.Seconds(0.5f);
  cc->Set(false);
  EXPECT_FALSE(cc->enabled());
  // The clock had reached 0.25 + 0.5 = 0.75. Switching off goes back to the offset and shows it at
  // once, rather than freezing the colour of that moment.
  ExpectColor(img->color(), Between(Ease(0.25f)));
  w.Seconds(0.5f);
  ExpectColor(img->color(), Between(Ease(0.25f)));  // stopped
  cc->Set(true);
  w.Seconds(0.25f);
  // The half second spent switched off does not count: 0.25 + 0.25 = 0.5.
  ExpectColor(img->color(), Between(Ease(0.5f)));
}

TEST(ConstantColorChangeAny, DrivesImagesAndSpriteRenderersThroughAdapters) {
  for (bool useImage : {true, false}) {
    SCOPED_TRACE(useImage ? "image" : "sprite renderer");
    motion_test::World w;
    GameObject* go = GameObject::Create<RectTransform>("target");
    // Reads the target itself, not the adapter, so an adapter that only remembers the colour it
    // was given would fail.
    std::function<Color()> shown;
    std::unique_ptr<IUseColorAndSprite> adapter;
    if (useImage) {
      Image* img = go->AddComponent<Image>();
      adapter = std::make_unique<ImageAdapter>(img);
      shown = [img] { return img->color(); };
    } else {
      SpriteRenderer* sr = go->AddComponent<SpriteRenderer>();
      adapter = std::make_unique<SpriteRendererAdapter>(sr);
      shown = [sr] { return sr->color; };
    }
    auto* cc = go->AddComponent<ConstantColorChangeAny>([&](ConstantColorChangeAny& c) {
      // The component takes over the adapter and the local pointer is left empty, so from here on
      // it is reached through cc->image.
      c.image = std::move(adapter);
      c.startColor = kFrom;
      c.endColor = kTo;
    });
    w.Seconds(0.25f);
    ExpectColor(shown(), Between(Ease(0.25f)));
    w.Seconds(1.0f);  // 1.25: ping-pong by default, so it comes back the way it went
    // Mirrored, 1.25 becomes 2 - 1.25 = 0.75. ConstantColorChange repeats instead and shows 0.25
    // at the same time.
    ExpectColor(shown(), Between(Ease(0.75f)));
    cc->Set(false);
    // The offset is 0 here, so the colour shown on switching off is the start colour itself.
    ExpectColor(shown(), kFrom);
    EXPECT_EQ(cc->image->color(), shown());
  }
}

TEST(ConstantColorChangeAny, CopiedObjectTintsItsOwnRenderer) {
  motion_test::World w;
  GameObject* go = GameObject::Create("original");
  SpriteRenderer* sr = go->AddComponent<SpriteRenderer>();
  go->AddComponent<ConstantColorChangeAny>([&](ConstantColorChangeAny& c) {
    c.image = std::make_unique<SpriteRendererAdapter>(sr);
    c.startColor = kFrom;
    c.endColor = kTo;
  });
  // The component is the sole owner of its adapter, so the copy needs a new one of the same kind,
  // aimed at the copy's renderer. Otherwise both animations would tint the original and the copy
  // would keep its colour.
  GameObject* copy = Instantiate(go, nullptr);
  auto* copied = copy->GetComponent<ConstantColorChangeAny>();
  auto* adapter = dynamic_cast<SpriteRendererAdapter*>(copied->image.get());
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->spriteRenderer.get(), copy->GetComponent<SpriteRenderer>());
}

TEST(ConstantMaterialAlpha, RepeatsTheGradientOncePerDurationOnItsOwnMaterial) {
  motion_test::World w;
  auto shared = std::make_shared<Material>();
  // Colour keys first, then alpha keys. Both run from 0 to 1, so at time t all four channels equal
  // t.
  Gradient g({{Color::black(), 0}, {Color::white(), 1}}, {{0, 0}, {1, 1}});
  GameObject* a = GameObject::Create("a");
  auto* ra = a->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.sharedMaterial = shared; });
  GameObject* b = GameObject::Create("b");
  auto* rb = b->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.sharedMaterial = shared; });
  auto* ma = a->AddComponent<ConstantMaterialAlpha>([&](ConstantMaterialAlpha& m) {
    m.gradient = g;
    // Two whole durations ahead: the clock reads 2.25 and the gradient must be read at 0.25, not
    // held at its end.
    m.timeOffset = 2;
  });
  ASSERT_NE(ma->material(), nullptr);
  w.Seconds(0.25f);  // normalized time 2.25
  ExpectColor(ra->material().color, {0.25f, 0.25f, 0.25f, 0.25f});
  // Both renderers were given the same material, so writing into it would have tinted b as well.
  // The animation has to work on a's own instance.
  ExpectColor(rb->materialColor(), Color::white());  // the authored material is untouched
  ExpectColor(shared->color, Color::white());
}

TEST(ConstantMaterialAlpha, WithoutRendererDoesNothing) {
  motion_test::World w;
  auto* ma = w.Make("bare")->AddComponent<ConstantMaterialAlpha>();
  // With no renderer there is no material to drive, and stepping must get past that without
  // touching a null pointer.
  w.Steps(2);
  EXPECT_EQ(ma->material(), nullptr);
}

// The expected angle is offset + axisSpeed * seconds / duration. In the last row that is 10 - 360
// * 1 / 4 = -80.
TEST(ConstantRotation, AnglesGrowLinearlyWithTheClock) {
  struct Case {
    Vector3 offset, axisSpeed;
    float duration, seconds, expectedZ;
  } cases[] = {
      {{0, 0, 90}, {0, 0, 0}, 1, 3, 90},      // a fixed quarter turn
      {{0, 0, 0}, {0, 0, 1}, 1, 2, 2},        // defaults: one degree per second
      {{0, 0, 0}, {0, 0, 360}, 2, 0.5f, 90},  // one turn per duration
      {{0, 0, 10}, {0, 0, -360}, 4, 1, -80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset z " << c.offset.z << ", speed z " << c.axisSpeed.z << ", duration "
                                    << c.duration << ", after " << c.seconds << " s");
    motion_test::World w;
    GameObject* go = w.Make("r");
    go->AddComponent<ConstantRotation>([&](ConstantRotation& r) {
      r.offset = c.offset;
      r.axisSpeed = c.axisSpeed;
      r.SetDuration(c.duration);
    });
    w.Seconds(c.seconds);
    // Euler angles may come back a full turn away, 280 for -80. DeltaAngle brings them into the
    // half turn either side of zero before comparing.
    EXPECT_NEAR(Mathf::DeltaAngle(0, go->transform()->eulerAngles().z), c.expectedZ, 1e-2f);
  }
}

TEST(ConstantRotation, LocalOrWorldUnderATurnedParent) {
  for (bool local : {true, false}) {
    SCOPED_TRACE(local ? "local" : "world");
    motion_test::World w;
    GameObject* parent = w.Make("parent");
    parent->transform()->SetEulerAngles({0, 0, 30});
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<ConstantRotation>([&](ConstantRotation& r) {
      r.offset = {0, 0, 90};
      // No turning at all, so the angle is the offset alone and does not depend on the length of
      // the step.
      r.axisSpeed = {};
      r.useLocalRotation = local;
    });
    w.Step();
    // In local mode the 90 is relative to the parent, which makes 30 + 90 = 120 in the world. In
    // world mode the 90 is the final angle, which leaves 90 - 30 = 60 locally.
    EXPECT_NEAR(child->transform()->localEulerAngles().z, local ? 90 : 60, 1e-2f);
    EXPECT_NEAR(child->transform()->eulerAngles().z, local ? 120 : 90, 1e-2f);
  }
}

TEST(ConstantScaling, RunsFromOneToTwoAndJumpsBack) {
  motion_test::World w;
  GameObject* go = w.Make("s");
  go->AddComponent<ConstantScaling>();
  w.Seconds(0.5f);
  ExpectNear(go->transform()->localScale(), {1.5f, 1.5f, 1.5f});
  w.Seconds(0.5f);
  // At exactly 1 the end of the run is shown; the jump back to the start comes only after it.
  ExpectNear(go->transform()->localScale(), {2, 2, 2});
  w.Seconds(0.25f);  // 1.25 repeats 0.25
  float s = 1 + Ease(0.25f);
  ExpectNear(go->transform()->localScale(), {s, s, s});
}

TEST(ConstantScaling, OffsetAndMultiplierPerAxis) {
  motion_test::World w;
  GameObject* go = w.Make("s");
  go->AddComponent<ConstantScaling>([](ConstantScaling& c) {
    c.offset = {1, 0.5f, 1};
    c.multiplier = {0, 1, -0.5f};
    c.timeOffset = 0.5f;
  });
  // The curve gives 0.5 at time 0.5 and each axis is offset + multiplier * 0.5: 1 + 0, 0.5 + 0.5
  // and 1 - 0.25. No step has run, so the scale is applied on creation.
  ExpectNear(go->transform()->localScale(), {1, 1, 0.75f});
}

TEST(ConstantBehaviourSync, CopiesItsSettingsOntoEveryAnimationOfTheObject) {
  motion_test::World w;
  GameObject* go = w.Make("sync");
  auto* rot = go->AddComponent<ConstantRotation>();
  auto* scl = go->AddComponent<ConstantScaling>();
  auto* sync = go->AddComponent<ConstantBehaviourSync>([](ConstantBehaviourSync& s) {
    s.SetDuration(4);
    s.timeOffset = 0.5f;
  });
  sync->constantBehaviours.emplace_back(scl);  // listed already: not listed twice
  // Sync gathers the object's animations into the list before copying, which is how the rotation
  // gets there without being added by hand.
  sync->Sync();
  ASSERT_EQ(sync->constantBehaviours.size(), 2u);
  for (ConstantBehaviour* b : {static_cast<ConstantBehaviour*>(rot), static_cast<ConstantBehaviour*>(scl)}) {
    EXPECT_FLOAT_EQ(b->duration, 4);
    // Speed goes along with duration as its reciprocal, 1 / 4, so the two cannot disagree on the
    // receiving side.
    EXPECT_FLOAT_EQ(b->speed, 0.25f);
    EXPECT_FLOAT_EQ(b->timeOffset, 0.5f);
    EXPECT_TRUE(b->resetOnEnable);
  }

  // Only what is switched on is copied (the reset rule always is).
  sync->syncDurationAndSpeed = false;
  sync->syncTimeOffset = false;
  sync->resetOnEnable = false;
  // The new values differ from those copied before, so a setting copied in spite of its switch
  // would show in the checks below.
  sync->SetDuration(8);
  sync->timeOffset = 0.9f;
  sync->Sync();
  EXPECT_FLOAT_EQ(rot->duration, 4);
  EXPECT_FLOAT_EQ(rot->timeOffset, 0.5f);
  EXPECT_FALSE(rot->resetOnEnable);
}

TEST(EditHooks, DoNothingWhileTheGamePlays) {
  motion_test::World w;
  GameObject* go = w.Make("edit");
  auto* rot = go->AddComponent<ConstantRotation>([](ConstantRotation& r) { r.axisSpeed = {0, 0, 100}; });
  auto* sync = go->AddComponent<ConstantBehaviourSync>([](ConstantBehaviourSync& s) { s.SetDuration(5); });
  w.Seconds(0.5f);
  // Half a second at 100 degrees per second has turned it to about 50, so an edit hook that
  // applied the pose again from the start would change this angle.
  float z = rot->transform()->eulerAngles().z;
  rot->OnValidate();
  rot->SetTimeOffset(0.9f);  // picked up at the next reset, not shown now
  sync->OnValidate();
  EXPECT_FLOAT_EQ(rot->transform()->eulerAngles().z, z);
  EXPECT_FLOAT_EQ(rot->duration, 1);
  // The list is still empty, so neither creating the component nor its edit hook has gathered
  // anything, and the rotation keeps its duration of 1 instead of taking the 5.
  EXPECT_TRUE(sync->constantBehaviours.empty());
}

}  // namespace
