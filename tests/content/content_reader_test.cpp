// The content reader on its own, over a folder that lives in memory: what each file says becomes
// plain definitions, a fault is named by its file and field, and what can be read is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Scripts/Content/ContentReader.h"

namespace {

/// A content folder of files in memory, read as the game reads a folder on disk.
struct MemoryFolder {
  std::map<std::string, std::string> files;  // path -> text
  std::vector<std::string> reads;            // every path read, in order

  // The three functions capture `this`, so the folder must stay alive and in place for as long as
  // the returned ContentFiles is used. They look into `files` at each call and copy nothing
  // beforehand.
  ContentFiles Files() {
    ContentFiles f;
    f.readText = [this](const std::string& path, std::string* error) -> std::optional<std::string> {
      // Noted before the lookup, so a read that fails is counted as well.
      reads.push_back(path);
      auto it = files.find(path);
      if (it != files.end()) return it->second;
      *error = path + ": no such file";
      return std::nullopt;
    };
    // Only the path matters: a picture mapped to an empty text exists. Asking leaves no entry in
    // `reads`.
    f.exists = [this](const std::string& path) { return files.count(path) > 0; };
    // Lists paths in the map's sorted order, nested folders included. The slash added to the
    // prefix keeps `c/items.json` out of the listing of `c/items`, and the length check keeps the
    // start given to substr from wrapping below zero.
    f.jsonFiles = [this](const std::string& folder) {
      std::vector<std::string> out;
      for (const auto& [path, text] : files)
        if (path.rfind(folder + "/", 0) == 0 && path.size() > 5 && path.substr(path.size() - 5) == ".json")
          out.push_back(path);
      return out;
    };
    return f;
  }
};

// Apple has no id and Pear has one that differs from its name, which covers both ways to get an
// id. A test that uses these templates also adds both pictures, since a sprite without a file is
// reported as a problem.
const char* const kItems = R"({"templates": [{"name": "Apple", "sprite": "sprites/Apple.png"},
                                             {"name": "Pear", "id": "Fruit", "sprite": "sprites/Pear.png"}]})";

// Matches a whole message, not a part of one, so the file and field at its front are checked too.
bool Has(const std::vector<std::string>& problems, const std::string& text) {
  return std::find(problems.begin(), problems.end(), text) != problems.end();
}

}  // namespace

TEST(ContentReader, ALevelOfTwoStagesIsReadOnceAndAFileThatCannotBeReadIsNamedAtEachMention) {
  MemoryFolder m;
  // The second stage names the same two levels in the opposite order, so the missing file is met
  // both after and before the good one. With the tutorial, the meadow is mentioned three times.
  m.files["c/content.json"] = R"({"characters": [
      {"CharacterName": "Torvex", "levelGroup": [{"levels": ["Torvex_Meadow_Classic", "Torvex_Gone_Classic"]}]},
      {"CharacterName": "Pellam", "levelGroup": [{"levels": ["Torvex_Gone_Classic", "Torvex_Meadow_Classic"]}]}],
      "tutorialLevel": "Torvex_Meadow_Classic"})";
  m.files["c/items.json"] = kItems;
  m.files["c/sprites/Apple.png"] = "";
  m.files["c/sprites/Pear.png"] = "";
  m.files["c/levels/Torvex_Meadow_Classic.json"] =
      R"({"id": "Torvex_Meadow_Classic", "levelName": "Meadow", "bgSprite": "", "objectives": ["Apple"]})";
  std::vector<std::string> problems;
  ContentDefs defs = ReadContentDefs("c", m.Files(), problems);

  // Three mentions, one read: later mentions must reuse the level already read.
  EXPECT_EQ(std::count(m.reads.begin(), m.reads.end(), "c/levels/Torvex_Meadow_Classic.json"), 1);
  EXPECT_EQ(defs.levelOrder, std::vector<std::string>{"Torvex_Meadow_Classic"});
  EXPECT_EQ(std::count(problems.begin(), problems.end(), "c/levels/Torvex_Gone_Classic.json: no such file"), 2)
      << "each stage that names it";
  ASSERT_EQ(defs.characters.size(), 2u);
  EXPECT_EQ(defs.characters[1].name, CharacterName::Pellam);
  // One stage holding one level: the unreadable level drops out of its stage, while the stage
  // itself stays.
  const std::vector<std::vector<std::string>> onlyTheReadLevel = {{"Torvex_Meadow_Classic"}};
  EXPECT_EQ(defs.characters[0].stages, onlyTheReadLevel);
  EXPECT_EQ(defs.characters[1].stages, onlyTheReadLevel);
  EXPECT_EQ(defs.tutorialLevel, "Torvex_Meadow_Classic");
  EXPECT_EQ(defs.templates.at("Apple").id, "Apple") << "a template without an id is found by its name";
  EXPECT_EQ(defs.templates.at("Pear").id, "Fruit");
}

TEST(ContentReader, APlacementThatCannotBeBuiltSaysWhyAndAGoodOneKeepsItsValues) {
  struct Case {
    const char* placement;
    const char* problem;  // what the level is told when it leaves the placement out; empty: built
    const char* named;    // the problem of the check that names the field, if any
  };
  // A fault can show in two places, the placement's own `problem` and the reader's list, and
  // neither implies the other. The all-zero rotation sets only the first, the order of 1e12 only
  // the second, and 'Plum' both. 1e39 is a valid JSON number but lies beyond the largest float,
  // about 3.4e38, so it is not finite once stored; 1e12 is far above the 32-bit limit of
  // 2147483647.
  const Case cases[] = {
      {R"({"objectTemplate": "Apple", "position": [1, 2, 3], "rotation": [0, 0, 1, 1], "scale": [2, 2, 1],
           "ordenInLayer": 7, "flipX": true})",
       "", ""},
      {R"({"objectTemplate": "Plum", "position": [1, 2, 3]})", "it names no item template 'Plum'",
       "c/levels/L.json: levels[0].objectTemplate: names no item template 'Plum'"},
      {R"({"objectTemplate": 4, "position": [1, 2, 3]})", "it names no item template",
       "c/levels/L.json: levels[0].objectTemplate: must name an item template"},
      {R"({"position": [1, 2, 3]})", "it names no item template",
       "c/levels/L.json: levels[0]: objectTemplate: missing"},
      {R"({"objectTemplate": "Apple"})", "it has no position", "c/levels/L.json: levels[0]: position: missing"},
      {R"({"objectTemplate": "Apple", "position": [1, 2]})", "it has no position",
       "c/levels/L.json: levels[0]: position: must be a list of 3 numbers"},
      {R"({"objectTemplate": "Apple", "position": [1e39, 0, 0]})", "its position must be finite numbers",
       "c/levels/L.json: levels[0]: position: must be finite numbers"},
      {R"({"objectTemplate": "Apple", "position": [0, 0, 0], "rotation": [0, 0, 0, 0]})",
       "its rotation must be a rotation (four finite numbers, not all 0)", ""},
      {R"({"objectTemplate": "Apple", "position": [0, 0, 0], "scale": [1, 0, 1]})",
       "its scale must be finite, with x and y other than 0 (an object of no size cannot be found)", ""},
      {R"({"objectTemplate": "Apple", "position": [0, 0, 0], "ordenInLayer": 1e12})", "",
       "c/levels/L.json: levels[0]: ordenInLayer: must be a whole number of 32 bits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    MemoryFolder m;
    m.files["c/content.json"] = R"({"characters": [], "tutorialLevel": "L"})";
    m.files["c/items.json"] = kItems;
    m.files["c/sprites/Apple.png"] = m.files["c/sprites/Pear.png"] = "";
    // The case's text becomes the only entry of the list, which is why the expected messages say
    // levels[0].
    m.files["c/levels/L.json"] = std::string(R"({"id": "L", "levelName": "", "bgSprite": "", "objectives": [],
                                                 "levels": [)") +
                                 c.placement + "]}";
    std::vector<std::string> problems;
    ContentDefs defs = ReadContentDefs("c", m.Files(), problems);
    ASSERT_NE(defs.Level("L"), nullptr);
    // A placement that cannot be built stays in the list with its reason, so the entry can be
    // looked up in every case.
    ASSERT_EQ(defs.Level("L")->placements.size(), 1u);
    const PlacementDef& p = defs.Level("L")->placements[0];
    EXPECT_EQ(p.problem, c.problem);
    if (*c.named) {
      EXPECT_TRUE(Has(problems, c.named)) << testing::PrintToString(problems);
    }
    // Only the first case leaves both texts empty, so the values below are its own; another good
    // case would need the same values or its own checks.
    if (!*c.problem && !*c.named) {
      EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
      EXPECT_EQ(p.position, (std::array<float, 3>{1, 2, 3}));
      // Kept as written: this rotation has a length of about 1.41, and the reader does not scale
      // it to 1.
      EXPECT_EQ(p.rotation, (std::array<float, 4>{0, 0, 1, 1}));
      EXPECT_EQ(p.scale, (std::array<float, 3>{2, 2, 1}));
      EXPECT_EQ(p.ordenInLayer, 7);
      EXPECT_TRUE(p.flipX);
      EXPECT_FALSE(p.flipY);
    }
  }
}

TEST(ContentReader, APieceOfSceneryThatCannotBeShownSaysWhyAndAGoodOneKeepsItsValues) {
  struct Case {
    const char* piece;
    const char* problem;  // why the level leaves the piece out; empty: shown
    const char* named;    // the problem of the check that names the field, if any
  };
  // Scenery reports in the same two places as placements. Here a sprite without a file is a fault
  // of the piece itself, while an unknown motion goes only to the reader's list.
  const Case cases[] = {
      {R"({"sprite": "scenery/tree.png", "position": [1, 2, 0], "scale": [0.5, 0.5, 1], "flipX": true,
           "motion": "sway", "sound": "Sfx_Rustle"})",
       "", ""},
      {R"({"position": [1, 2, 0]})", "it names no picture", "c/levels/L.json: scenery[0]: sprite: missing"},
      {R"({"sprite": "scenery/none.png", "position": [1, 2, 0]})", "its sprite names no file scenery/none.png",
       "c/levels/L.json: scenery[0]: sprite: names no file scenery/none.png"},
      {R"({"sprite": "scenery/tree.png"})", "it has no position", "c/levels/L.json: scenery[0]: position: missing"},
      {R"({"sprite": "scenery/tree.png", "position": [1e39, 0, 0]})", "its position must be finite numbers",
       "c/levels/L.json: scenery[0]: position: must be finite numbers"},
      {R"({"sprite": "scenery/tree.png", "position": [0, 0, 0], "scale": [0, 1, 1]})",
       "its scale must be finite, with x and y other than 0", ""},
      // A motion the game does not know still shows the piece; it wiggles.
      {R"({"sprite": "scenery/tree.png", "position": [0, 0, 0], "motion": "spin"})", "",
       "c/levels/L.json: scenery[0]: motion: must be wiggle, hop or sway, not 'spin'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    MemoryFolder m;
    m.files["c/content.json"] = R"({"characters": [], "tutorialLevel": "L"})";
    m.files["c/items.json"] = kItems;
    // Only tree.png is added, so the case that names scenery/none.png finds no file.
    m.files["c/sprites/Apple.png"] = m.files["c/sprites/Pear.png"] = m.files["c/scenery/tree.png"] = "";
    m.files["c/levels/L.json"] = std::string(R"({"id": "L", "levelName": "", "bgSprite": "", "objectives": [],
                                                 "levels": [], "scenery": [)") +
                                 c.piece + "]}";
    std::vector<std::string> problems;
    ContentDefs defs = ReadContentDefs("c", m.Files(), problems);
    ASSERT_NE(defs.Level("L"), nullptr);
    ASSERT_EQ(defs.Level("L")->scenery.size(), 1u);
    const SceneryDef& p = defs.Level("L")->scenery[0];
    EXPECT_EQ(p.problem, c.problem);
    if (*c.named) {
      EXPECT_TRUE(Has(problems, c.named)) << testing::PrintToString(problems);
    }
    if (!*c.problem && !*c.named) {
      EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
      EXPECT_EQ(p.sprite, "scenery/tree.png");
      EXPECT_EQ(p.position, (std::array<float, 3>{1, 2, 0}));
      // 0.5 has an exact binary form, so comparing floats for equality holds here.
      EXPECT_EQ(p.scale, (std::array<float, 3>{0.5f, 0.5f, 1}));
      EXPECT_TRUE(p.flipX);
      EXPECT_EQ(p.motion, SceneryMotion::Sway);
      EXPECT_EQ(p.sound, "Sfx_Rustle");
    }
    // A complaint without a reason to leave the piece out: only the 'spin' case gets here, and its
    // motion falls back to Wiggle.
    if (!*c.problem && *c.named) {
      EXPECT_EQ(p.motion, SceneryMotion::Wiggle);
    }
  }
}

TEST(ContentReader, TemplatesComeFromItemsJsonAndTheItemsFolderAndANameDefinedTwiceKeepsTheFirst) {
  MemoryFolder m;
  // No tutorialLevel is given, and the comparison of the full list at the end shows that this
  // alone is not reported.
  m.files["c/content.json"] = R"({"characters": []})";
  m.files["c/items.json"] = kItems;
  // Each file plays one part: b.json repeats a name from items.json, a.json is good, and c.json
  // has two faults, an unknown collider and a missing picture. They are added out of order, but
  // the map lists them as a, b, c.
  m.files["c/items/b.json"] = R"({"name": "Apple", "sprite": "sprites/Other.png"})";
  m.files["c/items/a.json"] = R"({"name": "Kite", "sprite": "sprites/Kite.png", "collider": "box",
                                  "scale": [2, 3, 1]})";
  m.files["c/items/c.json"] = R"({"name": "Drum", "sprite": "sprites/Drum.png", "collider": "blob"})";
  // Drum.png is left out on purpose. Other.png is present, so the repeated name is the only fault
  // of b.json.
  for (const char* p : {"c/sprites/Apple.png", "c/sprites/Pear.png", "c/sprites/Kite.png", "c/sprites/Other.png"})
    m.files[p] = "";
  std::vector<std::string> problems;
  ContentDefs defs = ReadContentDefs("c", m.Files(), problems);
  // The templates of items.json come first, then those of the folder in listing order. The second
  // Apple adds no entry, while Drum keeps its place despite its two faults.
  EXPECT_EQ(defs.templateOrder, (std::vector<std::string>{"Apple", "Pear", "Kite", "Drum"}));
  EXPECT_EQ(defs.templates.at("Apple").sprite, "sprites/Apple.png");
  EXPECT_EQ(defs.templates.at("Kite").collider, "box");
  EXPECT_EQ(defs.templates.at("Kite").scale, (std::array<float, 3>{2, 3, 1}));
  const std::vector<std::string> expected = {
      "c/items/b.json: name: template 'Apple' is defined twice",
      "c/items/c.json: collider: must be polygon, box or circle, not 'blob'",
      "c/items/c.json: sprite: no file sprites/Drum.png",
  };
  // The whole list is compared, so an unexpected extra problem fails the test; sorting a copy
  // leaves the order of reporting open.
  std::vector<std::string> sorted = problems;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, expected);
}
