// The content tools keep the game modes in a data file of their own (they are Python and cannot
// read the game's table); it must say what the game's table says, row for row and column for column.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "Scripts/GameModes.h"

namespace {

const std::filesystem::path kModesFile = std::filesystem::path(PEEKFIND_TEST_DATA).parent_path().parent_path() /
                                         "tools/content/pfcontent/modes.json";

// Spelled as the data file spells them. No default: a new value does not compile until it is named here.
std::string_view Name(BarLayout v) {
  switch (v) {
    case BarLayout::SlotPerObject: return "SlotPerObject";
    case BarLayout::OneCountingSlot: return "OneCountingSlot";
  }
  return "?";
}
std::string_view Name(FindVoice v) {
  switch (v) {
    case FindVoice::None: return "None";
    case FindVoice::Word: return "Word";
    case FindVoice::Count: return "Count";
  }
  return "?";
}
std::string_view Name(DialogueKeys v) {
  switch (v) {
    case DialogueKeys::StartAndEnd: return "StartAndEnd";
    case DialogueKeys::NumberedGroups: return "NumberedGroups";
    case DialogueKeys::LevelAndCongrats: return "LevelAndCongrats";
  }
  return "?";
}
std::string_view Name(Lighting v) {
  switch (v) {
    case Lighting::Lit: return "Lit";
    case Lighting::Dark: return "Dark";
  }
  return "?";
}

std::string Column(const nlohmann::json& row, const char* column) {
  const auto it = row.find(column);
  return it != row.end() && it->is_string() ? it->get<std::string>() : "(no string '" + std::string(column) + "')";
}

TEST(GameModesTable, TheContentToolsReadTheModesOfTheGame) {
  std::ifstream in(kModesFile);
  ASSERT_TRUE(in.good()) << kModesFile;
  const nlohmann::json file = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  ASSERT_TRUE(file.is_object() && file.contains("modes") && file["modes"].is_array()) << kModesFile;
  const nlohmann::json& rows = file["modes"];
  ASSERT_EQ(rows.size(), kGameModeCount) << kModesFile << " lists another number of modes than the game";
  for (size_t i = 0; i < kGameModeCount; ++i) {
    const GameModeRow& mode = kGameModes[i];
    const nlohmann::json& row = rows[i];
    SCOPED_TRACE(std::string(mode.name) + ", row " + std::to_string(i) + " of " + kModesFile.string());
    EXPECT_EQ(Column(row, "name"), mode.name);
    EXPECT_EQ(Column(row, "dialogueKey"), mode.dialogueKey);
    EXPECT_EQ(Column(row, "menuKey"), mode.menuKey);
    EXPECT_EQ(Column(row, "bar"), Name(mode.bar));
    EXPECT_EQ(Column(row, "voice"), Name(mode.voice));
    EXPECT_EQ(Column(row, "dialogues"), Name(mode.dialogues));
    EXPECT_EQ(Column(row, "lighting"), Name(mode.lighting));
  }
}

}  // namespace
