/*
 * Runs scene loading and the preference store through a TestWorld and through real files in a
 * scratch folder. The scene tests register scenes as sets of callbacks, start a load, step the
 * world and watch progress, surviving objects and templates through Ref handles. The preference
 * test writes a good file, damages it in several ways, and reads it back with fresh stores, so
 * that what it sees comes from disk and not from memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

TEST(SceneLoading, HoldsAtNinetyPercentUntilActivationIsAllowed) {
  TestWorld w;
  int loadedJobs = 0;
  SceneManager::Register("Next", {[&](SceneLoadContext& ctx) {
                                    for (int i = 0; i < 3; ++i) ctx.Add([&] { ++loadedJobs; });
                                  },
                                  [] { GameObject::Create("NewRoot"); }});
  GameObject* old = GameObject::Create("OldRoot");
  GameObject* keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  // A Ref turns false once its object is destroyed, so it can be tested after the load, when a raw
  // pointer to OldRoot would dangle.
  Ref<GameObject> oldRef(old), keepRef(keeper);

  auto op = SceneManager::LoadSceneAsync("Next");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  // Ten steps are more than three tiny jobs need, so progress resting at 0.9 comes from the
  // withheld permission and not from work still to do.
  for (int i = 0; i < 10; ++i) w.Step();
  EXPECT_EQ(loadedJobs, 3);  // assets load before activation
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(oldRef);
  op->allowSceneActivation = true;
  // One step after permission is enough for the whole switch: the old root goes, the kept object
  // stays and the new root is built.
  w.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_FALSE(oldRef);
  EXPECT_TRUE(keepRef);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Next");
  EXPECT_NE(GameObject::Find("NewRoot"), nullptr);

  LogCapture log;
  EXPECT_EQ(SceneManager::LoadSceneAsync("Missing"), nullptr);
  EXPECT_TRUE(log.Contains("Missing", LogLevel::Error));
}

TEST(SceneLoading, ProgressRisesWithLoadingWork) {
  TestWorld w;
  SceneManager::Register("Slow", {[](SceneLoadContext& ctx) {
                                    // A hundred jobs of 200000 additions each are meant to outlast
                                    // one frame; volatile keeps the compiler from removing the
                                    // loop.
                                    for (int i = 0; i < 100; ++i)
                                      ctx.Add([] {
                                        volatile double x = 0;
                                        for (int k = 0; k < 200000; ++k) x = x + k;
                                      });
                                  },
                                  {}});
  auto op = SceneManager::LoadSceneAsync("Slow");
  op->allowSceneActivation = false;
  float last = 0;
  int frames = 0;
  // The frame limit ends the loop if progress gets stuck, so the test fails instead of hanging.
  while (op->progress() < 0.9f && frames < 1000) {
    w.Step();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
    ++frames;
  }
  // More than one frame shows that the jobs are spread over steps and not run in one go.
  EXPECT_GT(frames, 1);
  EXPECT_FALSE(op->isDone());
}

// Scenes that make templates when they are built (interface rows, particle bursts) must not pile
// them up load after load; templates made outside a build (the game's content) stay. The
// activation callback runs once the scene before has gone.
TEST(SceneLoading, TemplatesMadeByASceneBuildGoWithTheScene) {
  TestWorld w;
  GameObject* content = GameObject::CreateTemplate("ContentTemplate");
  Ref<GameObject> contentRef(content);
  std::vector<Ref<GameObject>> made;
  // Stays -1 if the activation callback never runs, which tells that case from 0, a callback that
  // found no root.
  int oldAliveAtActivation = -1;
  SceneManager::Register("Builds", {{},
                                    [&] {
                                      made.emplace_back(GameObject::CreateTemplate("RowTemplate"));
                                      GameObject::Create("Root");
                                    },
                                    [&] { oldAliveAtActivation = GameObject::Find("Root") ? 1 : 0; }});
  SceneManager::Register("Other", {});
  ASSERT_TRUE(SceneManager::LoadScene("Builds"));
  EXPECT_EQ(oldAliveAtActivation, 1);  // its own root is there
  // Each build of the scene appends one handle, so made[0] belongs to the first load and made[1]
  // to the second.
  ASSERT_TRUE(made[0]);
  EXPECT_TRUE(made[0]->isTemplate());
  ASSERT_TRUE(SceneManager::LoadScene("Builds"));
  EXPECT_FALSE(made[0]) << "the first build's template outlived its scene";
  EXPECT_TRUE(made[1]);
  ASSERT_TRUE(SceneManager::LoadScene("Other"));
  EXPECT_FALSE(made[1]);
  EXPECT_TRUE(contentRef);
}

TEST(Preferences, DamagedOrTruncatedFilesGiveDefaultsAndAreRepairedOnFlush) {
  std::string dir = testing_support::ScratchDir("prefs");
  std::string path = dir + "/preferences.json";
  {
    PreferenceStore p(path);
    p.SetInt("GameplayTutorialComplete", 1);
    p.SetFloat("volume", 0.5f);
    p.SetString("name", "Ana");
    ASSERT_TRUE(p.Flush());
  }
  std::string good = *files::ReadText(path);
  // The cases are half a file, binary junk, an empty file, JSON with an array at its root, text
  // where an integer belongs, and a number beyond the 32-bit limit of 2147483647. The junk string
  // is given its length of 10 because its leading zero byte would otherwise end it at once.
  for (const std::string& bad :
       {good.substr(0, good.size() / 2), std::string("\x00\xff garbage", 10), std::string(), std::string("[1,2,3]"),
        std::string("{\"int\":{\"k\":\"text\"}}"), std::string("{\"int\":{\"k\":99999999999}}")}) {
    { std::ofstream(path, std::ios::binary) << bad; }
    LogCapture log;
    PreferenceStore p(path);
    // The good file held 1, so getting 0 shows that nothing from the damaged file was used.
    EXPECT_EQ(p.GetInt("GameplayTutorialComplete", 0), 0);
    EXPECT_EQ(p.GetInt("bornYear", -1), -1);
    EXPECT_FALSE(p.HasKey("name"));
    EXPECT_TRUE(log.Contains("unreadable", LogLevel::Warning));
    EXPECT_TRUE(p.Flush());
    PreferenceStore again(path);  // the flush wrote a good file
    // The default 7 comes back, so neither the earlier read with default 0 nor the flush stored a
    // value under this key.
    EXPECT_EQ(again.GetInt("GameplayTutorialComplete", 7), 7);
    EXPECT_TRUE(files::Exists(path));
  }
  EXPECT_TRUE(files::Exists(path + ".unreadable"));  // the damaged file was kept aside

  // Through the engine: the store lives in the data folder and flushes at quit.
  {
    // Nothing here calls Flush: the value reaches the file when the world is destroyed at the
    // closing brace, which is why the store that checks it is opened after the block.
    TestWorld w(dir);
    PlayerPrefs::SetInt("SFX_Volume", 1);
  }
  PreferenceStore after(path);
  EXPECT_EQ(after.GetInt("SFX_Volume"), 1);
}
