// The sound catalogue, the clip list and the sound-on-enable trigger.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/AudioConfigLoader.h"
#include "Scripts/AudioLoader.h"
#include "Scripts/SfxOnEnable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

using namespace Varnock::Skelby;
using audio_test::WriteWav;
using engine::LogCapture;
using engine::LogLevel;

namespace {
// Exercises catalogue look-ups, JSON reading, folder scanning and a component that sounds when it
// is enabled. Most tests write small WAV and JSON files into a scratch directory, read them back
// through a loader, then compare the entries, clip pointers and log lines. A LogCapture is made,
// or cleared, just before the step whose messages are counted, so moving it changes the counts. An
// AudioWorld stands for the running game: while one exists the folder constructors yield empty
// lists, so where it is declared matters too.
AudioConfigPtr Named(const std::string& name) {
  auto c = std::make_shared<AudioConfig>();
  c->name = name;
  return c;
}
// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a loader opens it. The folder must already exist, because a failed opening is not
// reported here.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
}  // namespace

// The last two entries differ only in letter case, so comparing pointers, not names, shows which
// of them was returned.
TEST(AudioConfigLoader, LookupIgnoresLetterCaseAndTheFirstMatchWins) {
  AudioConfigLoader loader;
  loader.audioConfigs = {Named("Collect"), Named("TX_Words_Apple"), Named("tx_words_apple")};
  EXPECT_EQ(loader.GetAudioConfig("COLLECT"), loader.audioConfigs[0]);
  EXPECT_EQ(loader.GetAudioConfig("tx_WORDS_apple"), loader.audioConfigs[1]);
  EXPECT_EQ(loader.GetAudioConfig("tx_words_apple"), loader.audioConfigs[1]);

  LogCapture log;
  // "Collec" is a prefix of a listed name; a look-up must match whole names.
  EXPECT_EQ(loader.GetAudioConfig("Collec"), nullptr);
  EXPECT_EQ(AudioConfigLoader().GetAudioConfig("Collect"), nullptr);
  // Two, because the message for "Collect" from the empty loader also contains the text ending in
  // "Collec".
  EXPECT_EQ(log.Count("Archivo de audio no encontrado: Collec"), 2);
}

TEST(AudioConfigLoader, VoicesOfTheChosenLanguageComeFirstWithTheUntaggedOneAsFallback) {
  std::string dir = testing_support::ScratchDir("audio_catalogue_languages");
  for (const char* f : {"en.wav", "fr.wav", "de.wav", "only_fr.wav"}) WriteWav(dir + "/" + f, 0.1);
  // The French entry stands before the untagged one on purpose: with no language chosen, taking
  // the first matching name would give "fr" where "en" is expected.
  WriteText(dir + "/sounds.json", R"({"sounds": [
    {"name": "TX_Counts1", "clip": "fr.wav", "channel": "Voice", "language": "French"},
    {"name": "TX_Counts1", "clip": "en.wav", "channel": "Voice", "language": ""},
    {"name": "tx_counts1", "clip": "de.wav", "channel": "Voice", "language": "German"},
    {"name": "TX_Hello", "clip": "only_fr.wav", "channel": "Voice", "language": "French"}
  ]})");
  LogCapture log;
  AudioConfigLoader loader = AudioConfigLoader::Read(dir + "/sounds.json");
  ASSERT_EQ(loader.audioConfigs.size(), 4u);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);  // one name per language is no repetition
  struct Case {
    std::string language, name, clip;  // empty clip: not found
  };
  // Greek has no entry, so TX_Counts1 falls back to the untagged "en". TX_Hello exists only in
  // French and has no untagged entry, so with no language chosen nothing is found.
  for (const Case& c :
       {Case{"", "TX_Counts1", "en"}, Case{"French", "tx_COUNTS1", "fr"}, Case{"German", "TX_Counts1", "de"},
        Case{"Greek", "TX_Counts1", "en"}, Case{"French", "TX_Hello", "only_fr"}, Case{"", "TX_Hello", ""}}) {
    // The language changes between look-ups on one loader, so each look-up must heed the current
    // value and not the one from the reading.
    loader.language = c.language;
    AudioConfigPtr found = loader.GetAudioConfig(c.name);
    EXPECT_EQ(found ? found->clip->name() : "", c.clip) << c.language << " " << c.name;
  }
}

// The game reads a language's voices only once the player chooses it, and looks for no file
// until its sound plays; look-ups must still find what a full reading finds, language by language.
TEST(AudioConfigLoader, ReadingForPlayDefersOtherLanguagesAndFileChecksButFindsTheSame) {
  // Read and ReadForPlay work while the game runs, unlike the folder constructor, which gives an
  // empty list then.
  audio_test::AudioWorld w;
  std::string dir = testing_support::ScratchDir("audio_catalogue_for_play");
  for (const char* f : {"en.wav", "fr.wav", "de.wav", "collect.wav"}) WriteWav(dir + "/" + f, 0.1);
  WriteText(dir + "/sounds.json", R"([
    {"name": "TX_Counts1", "clip": "fr.wav", "channel": "Voice", "language": "French"},
    {"name": "Collect", "clip": "collect.wav"},
    {"name": "TX_Counts1", "clip": "en.wav", "channel": "Voice"},
    {"name": "tx_counts1", "clip": "de.wav", "channel": "Voice", "language": "German"},
    {"name": "TX_Hello", "clip": "gone_fr.wav", "channel": "Voice", "language": "French"},
    {"name": "TX_Hello", "clip": "gone_fr_again.wav", "channel": "Voice", "language": "French"}
  ])");
  LogCapture log;
  AudioConfigLoader full = AudioConfigLoader::Read(dir + "/sounds.json");
  ASSERT_EQ(log.Count("clip file not found"), 2);
  // The full reading has just reported the two missing French files; clearing them lets the later
  // counts speak for the reading for play alone.
  log.Clear();

  AudioConfigLoader play = AudioConfigLoader::ReadForPlay(dir + "/sounds.json");
  EXPECT_EQ(play.audioConfigs.size(), 2u);  // only the sounds for every language
  EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
  struct Case {
    std::string language, name, clip;  // empty clip: not found
  };
  // Moving from no language through French, German and Greek and back to French also checks that a
  // language read once is not added again on return.
  for (const Case& c :
       {Case{"", "TX_Counts1", "en"}, Case{"French", "tx_COUNTS1", "fr"}, Case{"German", "TX_Counts1", "de"},
        Case{"Greek", "TX_Counts1", "en"}, Case{"French", "COLLECT", "collect"}, Case{"French", "TX_Hello", "gone_fr"},
        Case{"", "TX_Hello", ""}}) {
    // Both loaders get the same language, so the full one serves as the reference for the deferred
    // one.
    play.language = full.language = c.language;
    AudioConfigPtr found = play.GetAudioConfig(c.name);
    EXPECT_EQ(found ? found->clip->name() : "", c.clip) << c.language << " " << c.name;
    // The full reading leaves a null clip where the file is missing, while the deferred one holds
    // a clip that fails only when played. The pointers are therefore compared only where the file
    // exists.
    if (AudioConfigPtr expected = full.GetAudioConfig(c.name); expected && expected->clip && found) {
      EXPECT_EQ(found->clip, expected->clip) << c.language << " " << c.name;
    }
  }
  // Two entries for every language, plus three French and one German: 2 + 3 + 1 = 6. Greek adds
  // none.
  EXPECT_EQ(play.audioConfigs.size(), 6u);
  // French was read when chosen: its repeated name is told then, and its missing file when played, once.
  EXPECT_EQ(log.Count("the name repeats \"TX_Hello\""), 1);
  EXPECT_EQ(log.Count("clip file not found"), 0);
  play.language = "French";
  // The reference points into the config, which stays alive because the loader's list also holds
  // it; changing the list here could leave the reference dangling.
  const engine::AudioClipPtr& gone = play.GetAudioConfig("TX_Hello")->clip;
  // A handle of 0 means there is nothing to play. Asking twice proves that the failure is logged
  // once and not at each attempt.
  EXPECT_EQ(gone->handle(), 0u);
  EXPECT_EQ(gone->handle(), 0u);
  EXPECT_EQ(log.Count("cannot play " + dir + "/gone_fr.wav"), 1);
  // Every language waiting is read at once on demand.
  AudioConfigLoader check = AudioConfigLoader::ReadForPlay(dir + "/sounds.json");
  // No language has been chosen on this loader, so all four tagged entries are still waiting.
  check.ReadEveryLanguage();
  EXPECT_EQ(check.audioConfigs.size(), 6u);
}

// The list is open to whoever fills it: a look-up after it changed finds what it holds now.
TEST(AudioConfigLoader, LookupsFollowTheListWhenItChanges) {
  AudioConfigLoader loader;
  loader.audioConfigs = {Named("Collect"), Named("Pop")};
  // This look-up runs before any change, so anything the loader remembers from it must give way to
  // the edits below.
  ASSERT_EQ(loader.GetAudioConfig("pop"), loader.audioConfigs[1]);
  loader.audioConfigs.push_back(Named("Cheer"));
  EXPECT_EQ(loader.GetAudioConfig("cheer"), loader.audioConfigs[2]);
  // Comparing list sizes would not notice this change, as three entries replace three.
  loader.audioConfigs = {Named("Whoosh"), Named("Pop"), Named("Cheer")};  // the same size, new sounds
  EXPECT_EQ(loader.GetAudioConfig("whoosh"), loader.audioConfigs[0]);
  EXPECT_EQ(loader.GetAudioConfig("pop"), loader.audioConfigs[1]);
  // Here both the size and the names stay the same; only the pointer differs, and the look-up must
  // return the new one.
  loader.audioConfigs[1] = Named("Pop");  // replaced in place
  EXPECT_EQ(loader.GetAudioConfig("POP"), loader.audioConfigs[1]);
  loader.audioConfigs.clear();
  engine::LogCapture log;
  // A name found a moment ago must be forgotten once the list is empty.
  EXPECT_EQ(loader.GetAudioConfig("pop"), nullptr);
}

TEST(AudioConfigLoader, ReadsTheCatalogueWithDefaultsAndReportsEachProblemOnce) {
  std::string dir = testing_support::ScratchDir("audio_catalogue");
  std::filesystem::create_directories(dir + "/sfx");
  WriteWav(dir + "/sfx/collect.wav", 0.5);
  WriteWav(dir + "/theme.wav", 2);
  // Entries are numbered from 0 in the messages: the nameless object is entry 4 and the bare
  // string entry 5.
  WriteText(dir + "/sounds.json", R"([
    {"name": "Collect", "clip": "sfx/collect.wav", "channel": "SFX", "volume": 0.8, "loop": false,
     "solapable": true, "delay": 0.25, "description": "an object is found"},
    {"name": "Theme", "clip": "theme.wav", "channel": 1, "loop": true},
    {"name": "Lost", "clip": "sfx/lost.wav", "channel": "Voice"},
    {"name": "Odd", "clip": "theme.wav", "channel": "Drums", "volume": 3, "delay": -1, "loop": "yes"},
    {"clip": "theme.wav"},
    "Collect",
    {"name": "collect", "clip": "sfx/collect.wav"}
  ])");
  LogCapture log;
  AudioConfigLoader loader = AudioConfigLoader::Read(dir + "/sounds.json");
  // Seven entries less the two without a usable name leave five. The repeated "collect" is kept,
  // although look-ups by name reach the first one.
  ASSERT_EQ(loader.audioConfigs.size(), 5u);

  const AudioConfig& collect = *loader.audioConfigs[0];
  EXPECT_EQ(collect.name, "Collect");
  ASSERT_TRUE(collect.clip);
  EXPECT_EQ(collect.clip->name(), "collect");
  EXPECT_EQ(collect.channel, AudioMixerChannels::SFX);
  EXPECT_FLOAT_EQ(collect.volume, 0.8f);
  EXPECT_TRUE(collect.solapable);
  EXPECT_FLOAT_EQ(collect.delay, 0.25f);
  EXPECT_EQ(collect.description, "an object is found");

  const AudioConfig& theme = *loader.audioConfigs[1];
  // The catalogue gives the number 1 here, so a channel may be written as a number as well as a
  // name.
  EXPECT_EQ(theme.channel, AudioMixerChannels::Music);
  EXPECT_FLOAT_EQ(theme.volume, 1.0f);  // left out: full volume
  EXPECT_TRUE(theme.loop);
  EXPECT_FALSE(theme.solapable);

  // A missing clip keeps its sound in the list, reported once by name.
  EXPECT_EQ(loader.audioConfigs[2]->name, "Lost");
  EXPECT_FALSE(loader.audioConfigs[2]->clip);
  EXPECT_EQ(log.Count("sound \"Lost\": clip file not found"), 1);
  EXPECT_TRUE(log.Contains("lost.wav", LogLevel::Error));

  // Bad fields do not reject the sound: each one ends at a usable value, with the channel at SFX,
  // the volume at 1, the delay at 0 and the loop off.
  const AudioConfig& odd = *loader.audioConfigs[3];
  EXPECT_EQ(odd.channel, AudioMixerChannels::SFX);
  EXPECT_FLOAT_EQ(odd.volume, 1.0f);
  EXPECT_FLOAT_EQ(odd.delay, 0.0f);
  EXPECT_FALSE(odd.loop);
  // Each bad field has its own message, so one problem does not hide the next.
  for (const char* field : {"\"channel\" \"Drums\"", "\"volume\" 3", "\"delay\" -1", "\"loop\" must be true or false"})
    EXPECT_EQ(log.Count(std::string("sound \"Odd\": ") + field), 1) << field;

  EXPECT_EQ(log.Count("entry 4: a sound needs an object with a \"name\""), 1);
  EXPECT_EQ(log.Count("entry 5: a sound needs an object with a \"name\""), 1);
  EXPECT_TRUE(log.Contains("sound \"collect\": the name repeats \"Collect\"", LogLevel::Warning));
  EXPECT_EQ(loader.GetAudioConfig("COLLECT"), loader.audioConfigs[0]);
}

TEST(AudioConfigLoader, AnUnreadableCatalogueGivesNoSounds) {
  std::string dir = testing_support::ScratchDir("audio_catalogue_bad");
  WriteText(dir + "/broken.json", "[{\"name\": ");
  // This is valid JSON, but it has no list. An object holding a "sounds" list is accepted, as the
  // language test shows.
  WriteText(dir + "/object.json", "{\"name\": \"Collect\"}");
  LogCapture log;
  EXPECT_TRUE(AudioConfigLoader::Read(dir + "/missing.json").audioConfigs.empty());
  EXPECT_TRUE(AudioConfigLoader::Read(dir + "/broken.json").audioConfigs.empty());
  EXPECT_TRUE(AudioConfigLoader::Read(dir + "/object.json").audioConfigs.empty());
  EXPECT_TRUE(log.Contains("missing.json cannot be read", LogLevel::Error));
  EXPECT_TRUE(log.Contains("broken.json is not a JSON list", LogLevel::Error));
  EXPECT_TRUE(log.Contains("object.json is not a JSON list", LogLevel::Error));
}

TEST(AudioLoaders, TheAuthoringStepFillsListsOnlyWhileTheGameIsNotRunning) {
  std::string dir = testing_support::ScratchDir("audio_folder");
  std::filesystem::create_directories(dir + "/voices/TX");
  // The subfolder and the upper-case extension are deliberate: the scan must go down into folders
  // and ignore the extension's case.
  WriteWav(dir + "/voices/TX/Hello.WAV", 0.1);
  WriteWav(dir + "/voices/Bye.wav", 0.1);
  WriteText(dir + "/voices/notes.txt", "not a sound");
  // Only the last extension counts, so ".ogg" in the middle of the name must not let this file in.
  WriteText(dir + "/voices/music.ogg.bak", "not a sound either");
  WriteText(dir + "/a.json", R"([{"name": "Bye", "clip": "voices/Bye.wav"}])");
  // Clip paths are relative to the folder of their own JSON file: "TX/Hello.WAV" here means
  // voices/TX/Hello.WAV.
  WriteText(dir + "/voices/b.json", R"([{"name": "Hello", "clip": "TX/Hello.WAV"}])");

  // No engine runs: this is the authoring step.
  AudioLoader clips(dir + "/voices");
  ASSERT_EQ(clips.audioClips.size(), 2u);
  // File systems list folders in no fixed order, so a fixed index needs the loader to impose one.
  EXPECT_EQ(clips.audioClips[0]->name(), "Bye");
  EXPECT_EQ(clips.GetAudioClip("hello"), clips.audioClips[1]);
  AudioConfigLoader configs(dir);
  ASSERT_EQ(configs.audioConfigs.size(), 2u);
  EXPECT_EQ(configs.audioConfigs[0]->name, "Bye");
  EXPECT_EQ(configs.audioConfigs[1]->clip, clips.audioClips[1]);  // one clip per file

  // From here on a game is running, and the same constructors on the same folders must give empty
  // lists.
  audio_test::AudioWorld w;
  EXPECT_TRUE(AudioLoader(dir + "/voices").audioClips.empty());
  EXPECT_TRUE(AudioConfigLoader(dir).audioConfigs.empty());
  LogCapture log;
  EXPECT_EQ(AudioLoader().GetAudioClip("Bye"), nullptr);
  EXPECT_TRUE(log.Contains("Archivo de audio no encontrado: Bye", LogLevel::Warning));
}

// Members are built in declaration order, so the world exists before the manager's object is
// created in it. The manager is a plain pointer that the fixture does not delete.
class SfxOnEnableTest : public ::testing::Test {
 protected:
  audio_test::AudioWorld w;
  std::string dir = testing_support::ScratchDir("audio_sfx_on_enable");
  AudioManager* manager = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();

  // The name becomes the file name and so the clip name that PlayingCount looks for. Five seconds
  // is long enough for a sound to be still playing when the few frames of a test are over.
  AudioConfigPtr Sound(const std::string& name, AudioMixerChannels channel) {
    auto c = std::make_shared<AudioConfig>();
    c->name = name;
    c->Initialize(engine::AudioClips::Load(WriteWav(dir + "/" + name + ".wav", 5)));
    c->channel = channel;
    return c;
  }
};

TEST_F(SfxOnEnableTest, PlaysOnceAtStartAndOnEveryLaterShowing) {
  auto* panel = engine::GameObject::Create("Panel");
  panel->AddComponent<SfxOnEnable>([&](SfxOnEnable& s) { s.sfx = Sound("Whoosh", AudioMixerChannels::SFX); });
  EXPECT_EQ(w.audio.played().size(), 0u);  // the enabling before the first frame is silent
  // The first frame, not the adding of the component, starts the sound; the next frame must not
  // start it again.
  w.Step();
  EXPECT_EQ(w.audio.played().size(), 1u);
  w.Step();
  EXPECT_EQ(w.audio.played().size(), 1u);

  panel->SetActive(false);
  w.Step();
  panel->SetActive(true);
  // No frame passes between the showing and this check, so a later enabling plays at once.
  EXPECT_EQ(w.audio.played().size(), 2u);
  EXPECT_EQ(w.audio.PlayingCount("Whoosh"), 2);  // each showing gets its own player
  // Each player's id ends with the component's instance id yet differs from showing to showing.
  // With equal ids the second request would be dropped as busy, because the first sound is still
  // playing.
  std::string instance = std::to_string(panel->GetComponent<SfxOnEnable>()->GetInstanceID());
  for (auto& [player, id] : manager->_audioSources) EXPECT_TRUE(id.ends_with(instance)) << id;
  EXPECT_NE(manager->_audioSources[0].second, manager->_audioSources[1].second);
}

TEST_F(SfxOnEnableTest, MusicIsNotRestartedWhenAScreenIsShownAgain) {
  auto* screen = engine::GameObject::Create("Screen");
  screen->AddComponent<SfxOnEnable>([&](SfxOnEnable& s) {
    s.sfx = Sound("MenuTheme", AudioMixerChannels::Music);
    s.isMusic = true;
  });
  auto* empty = engine::GameObject::Create("Empty");
  // A component with no sound set must stay silent both at the start and when it is toggled below.
  empty->AddComponent<SfxOnEnable>();
  w.Step();
  ASSERT_EQ(w.audio.played().size(), 1u);
  screen->SetActive(false);
  w.Step();
  screen->SetActive(true);
  empty->SetActive(false);
  empty->SetActive(true);
  w.Step();
  EXPECT_EQ(w.audio.played().size(), 1u);
  // Hiding the screen did not stop the theme, so the one start is still sounding.
  EXPECT_EQ(w.audio.PlayingCount("MenuTheme"), 1);
  // Music is played under the fixed id "Music", without the per-showing ids of effects.
  EXPECT_EQ(manager->_audioSources[0].second, "Music");
}

// The browser fetches a language's voices when it is chosen: the catalogue, read before, must
// neither report them nor lose them, and a voice plays once its file has arrived.
TEST(AudioConfigLoader, AVoiceThatArrivesLaterIsCheckedWhenPlayedAndPlaysOnceThere) {
  audio_test::AudioWorld w;
  std::string dir = testing_support::ScratchDir("audio_catalogue_late_voices");
  WriteText(dir + "/sounds.json", R"([
    {"name": "TX_Hello", "clip": "voices/French/hello.wav", "channel": "Voice", "language": "French"},
    {"name": "Lost", "clip": "sfx/lost.wav"}
  ])");
  LogCapture log;
  // The flag is static and shared by every loader, so it is put back straight after the reading
  // and before any assertion that could leave the test early.
  AudioConfigLoader::voicesArriveLater = true;
  AudioConfigLoader loader = AudioConfigLoader::Read(dir + "/sounds.json");
  AudioConfigLoader::voicesArriveLater = false;
  ASSERT_EQ(loader.audioConfigs.size(), 2u);
  EXPECT_FALSE(loader.audioConfigs[1]->clip);  // only voices may come later
  // Neither file exists, but only "Lost" is reported; the voice is left for later.
  EXPECT_EQ(log.Count("clip file not found"), 1);
  const engine::AudioClipPtr& hello = loader.audioConfigs[0]->clip;
  ASSERT_TRUE(hello);

  EXPECT_EQ(hello->handle(), 0u);
  EXPECT_EQ(hello->handle(), 0u);
  EXPECT_EQ(log.Count("cannot play " + dir + "/voices/French/hello.wav"), 1);  // told once
  std::filesystem::create_directories(dir + "/voices/French");
  WriteWav(dir + "/voices/French/hello.wav", 0.2);
  // A failed attempt is not final: the next request for the handle tries the file again and finds
  // it.
  EXPECT_NE(hello->handle(), 0u);
  // The length also comes from the file that arrived, not from the earlier failure.
  EXPECT_NEAR(hello->length(), 0.2f, 0.01f);
}
