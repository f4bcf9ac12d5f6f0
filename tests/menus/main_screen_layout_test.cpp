// The main screen at the shapes of screen players have (a 4:3 tablet, a 16:9 laptop, a 2.2:1
// phone), left to right and mirrored: no friend of the arc sits under a corner button or on its
// neighbour, even at the top of its breath.
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Managers/LanguageManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/menus/MenuFixture.h"

using namespace engine;
using menus_test::MenuScene;

namespace {

struct Disc {
  Vector2 centre;
  float radius;
};

// The round element's place on the screen at rest, grown by `breath` (the friends breathe up to 7 %).
Disc DiscOf(GameObject* element, float breath = 1) {
  auto* rt = dynamic_cast<RectTransform*>(element->transform());
  Vector3 scale = rt->localScale();
  rt->SetLocalScale({1, 1, 1});
  Canvas* canvas = element->GetComponentInParent<Canvas>(true)->rootCanvas();
  Rect r = rt->rect();
  Vector2 c = canvas->WorldToScreenPoint(rt->TransformPoint({r.center().x, r.center().y, 0}));
  Vector2 edge = canvas->WorldToScreenPoint(rt->TransformPoint({r.center().x + r.width * 0.5f, r.center().y, 0}));
  rt->SetLocalScale(scale);
  return {c, Vector2::Distance(c, edge) * breath};
}

}  // namespace

TEST(MainScreenLayout, TheFriendsKeepClearOfTheCornerButtonsAndOfEachOther) {
  struct Case {
    int w, h;
    Language language;
  } cases[] = {{1024, 768, Language::English},
               {1920, 1080, Language::English},
               {2376, 1080, Language::English},
               {1024, 768, Language::Arabic},
               {1280, 960, Language::Hebrew}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + LanguageName(c.language));
    MenuScene scene;
    scene.world.null.renderer.Resize(c.w, c.h);
    LanguageManager::Instance->ChangeLanguage(c.language);
    scene.Build();
    scene.world.Run(0.2f);
    std::vector<Disc> friends;
    for (int i = 0; i < 5; ++i) {
      GameObject* f = scene.Find("Friend" + std::to_string(i));
      ASSERT_NE(f, nullptr);
      friends.push_back(DiscOf(f, 1.07f));
    }
    for (size_t i = 0; i < friends.size(); ++i) {
      for (const char* corner : {"Settings", "Privacy", "MoreApps"}) {
        Disc b = DiscOf(scene.Find(corner));
        EXPECT_GE(Vector2::Distance(friends[i].centre, b.centre), friends[i].radius + b.radius)
            << "friend " << i << " under " << corner;
      }
      if (i + 1 < friends.size()) {
        EXPECT_GE(Vector2::Distance(friends[i].centre, friends[i + 1].centre),
                  friends[i].radius + friends[i + 1].radius)
            << "friends " << i << " and " << i + 1 << " overlap";
      }
      // Still wholly on the screen.
      EXPECT_GE(friends[i].centre.x - friends[i].radius, 0);
      EXPECT_LE(friends[i].centre.x + friends[i].radius, static_cast<float>(c.w));
    }
  }
}
