/*
 * Makes the data that the dialogue tests run on: localization tables and silent voice clips. Rows
 * are turned into CSV text and go in through the localization's own text loader, so tests use the
 * same parsing as a real table. The clips are written to disk as small WAV files, so they can be
 * loaded by path.
 */
#include "tests/dialogue/DialogueTestSupport.h"

#include <cstdint>
#include <fstream>

#include "engine/localization/Language.h"
#include "engine/localization/Localization.h"

namespace dialogue_test {

namespace {
// Quotes a cell only if it holds a comma, a quote or a line break, and doubles inner quotes: a"b
// becomes "a""b".
std::string Cell(const std::string& s) {
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}
}  // namespace

std::string TableCsv(const std::vector<Row>& rows) {
  std::string csv = "Key";
  for (std::string_view name : engine::kLanguageNames) csv += "," + std::string(name);
  csv += "\n";
  for (const Row& r : rows) {
    // There is one cell per language in enum order, which must match the order of the header
    // names; unset languages stay empty.
    std::vector<std::string> cells(engine::kLanguageCount);
    cells[static_cast<size_t>(engine::Language::English)] = r.english;
    cells[static_cast<size_t>(engine::Language::French)] = r.french;
    cells[static_cast<size_t>(engine::Language::German)] = r.german;
    csv += Cell(r.key);
    for (const std::string& c : cells) csv += "," + Cell(c);
    csv += "\n";
  }
  return csv;
}

void LoadTable(const std::vector<Row>& rows) {
  // Reset comes first so that rows of an earlier table cannot mix with these.
  engine::Localization::Reset();
  engine::Localization::Instance().LoadText(TableCsv(rows), "test table");
}

std::vector<Row> KeysOnly(const std::vector<std::string>& keys) {
  std::vector<Row> rows;
  rows.reserve(keys.size());
  for (const std::string& k : keys) rows.push_back({k, "text of " + k});
  return rows;
}

std::string WriteWav(const std::string& path, double seconds) {
  const uint32_t rate = 8000;
  const uint32_t samples = static_cast<uint32_t>(seconds * rate);
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The size counts what follows the first 8 bytes: 36 header bytes plus one byte per sample. Five
  // seconds make 40000 samples and a size of 40036.
  u32(36 + samples);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate);  // bytes per second at 8 bits
  u16(1);
  u16(8);
  f.write("data", 4);
  u32(samples);
  // Eight-bit PCM is unsigned with its middle at 128, so zero bytes would not be silence.
  std::string silence(samples, static_cast<char>(128));
  f.write(silence.data(), static_cast<std::streamsize>(silence.size()));
  return path;
}

}  // namespace dialogue_test
