// Where the main screen's web pages come from: the hosts the content names, and a setting may only
// choose among them.
#include <gtest/gtest.h>

#include <fstream>

#include "Scripts/Content/GameContent.h"
#include "Scripts/Menues/MainScreen.h"
#include "engine/core/Preferences.h"
#include "tests/menus/MenuFixture.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(WebHosts, ThePagesComeFromTheHostsTheContentNames) {
  const std::string dir = testing_support::ScratchDir("menus/web-hosts");
  std::ofstream(dir + "/content.json")
      << R"({"version": 1, "webHosts": ["https://first.example", "https://second.example"], "characters": []})";
  GameContent::Instance().Load(dir);
  {
    menus_test::MenuScene scene;
    scene.Build();
    MainScreen* main = scene.mainScreen();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->webHosts, (std::vector<std::string>{"https://first.example", "https://second.example"}));
    EXPECT_EQ(main->PrivacyPolicyUrl(), "https://first.example/privacy-policy/");
    PlayerPrefs::SetString(MainScreen::kHostPreference, "https://second.example");
    EXPECT_EQ(main->MoreAppsUrl(), "https://second.example/more-apps/googleplay.html");
    // A well-formed host of anyone else's is no choice of the content's.
    PlayerPrefs::SetString(MainScreen::kHostPreference, "https://www.example.org");
    EXPECT_EQ(main->PrivacyPolicyUrl(), "https://first.example/privacy-policy/");
  }
  GameContent::Instance().Clear();
}

// Content that names no host (or leaves the list out) has the main screen open its own pages.
TEST(WebHosts, WithoutHostsThePagesAreTheContentsOwn) {
  const std::string dir = testing_support::ScratchDir("menus/web-hosts");
  for (const char* hosts : {R"("webHosts": [],)", ""}) {
    SCOPED_TRACE(hosts);
    std::ofstream(dir + "/content.json") << R"({"version": 1, )" << hosts << R"( "characters": []})";
    GameContent::Instance().Load(dir);
    {
      menus_test::MenuScene scene;
      scene.Build();
      MainScreen* main = scene.mainScreen();
      ASSERT_NE(main, nullptr);
      EXPECT_TRUE(main->ShippedPages());
      EXPECT_EQ(main->PrivacyPolicyUrl(), "privacy-policy/");
      EXPECT_EQ(main->MoreAppsUrl(), "more-apps/googleplay.html");
    }
    GameContent::Instance().Clear();
  }
}
