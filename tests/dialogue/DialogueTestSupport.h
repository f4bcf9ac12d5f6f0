#pragma once
// Fixtures for the language, catalogue and popup tests: localization tables written in the test,
// silent voice clips, and a null-backend world with audio output and a text shaper.
#include <memory>
#include <string>
#include <vector>

#include "backends/null/NullAudio.h"
#include "backends/null/NullTextShaper.h"
#include "tests/support/TestWorld.h"

namespace dialogue_test {

/// One table row: a key with its English, French and German texts (other languages empty).
struct Row {
  std::string key;
  std::string english;
  std::string french = {};
  std::string german = {};
};

/// The CSV text of a table with these rows, in this order.
std::string TableCsv(const std::vector<Row>& rows);
/// Empties the shared localization table and loads these rows into it.
void LoadTable(const std::vector<Row>& rows);
/// Rows with only a key (text "text of <key>"), for catalogue tests.
std::vector<Row> KeysOnly(const std::vector<std::string>& keys);

/// Writes a silent 8 kHz mono WAV of `seconds` and returns its path.
std::string WriteWav(const std::string& path, double seconds);

/// A TestWorld whose platform also has a silent audio output and the fixed-metric text shaper.
struct DialogueWorld {
  testing_support::TestWorld world;
  engine::null::NullAudio audio{&world.null.clock};
  engine::null::NullTextShaper shaper;

  DialogueWorld() {
    world.engine.reset();
    engine::Platform p = world.null.platform();
    p.audio = &audio;
    p.text = &shaper;
    world.engine = std::make_unique<engine::Engine>(p);
  }
  // The engine goes first: its players give their voices back to the output.
  ~DialogueWorld() { world.engine.reset(); }
};

}  // namespace dialogue_test
