#pragma once
// Helpers for the progress tests: sample graphs, a byte builder for hand-made streams, and a
// writer that lays the graph out in any of the forms the format allows.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Managers/GameData.h"

namespace progress_test {

GameData::LevelProgress Level(std::optional<std::string> id, bool completed, int32_t count,
                              std::optional<std::vector<int32_t>> items);

/// A few entries covering a completed level, a null id, a null list, an empty list and a list
/// with unused capacity.
GameData SampleGraph();
/// `count` entries with ids like the game's and a few finds each.
GameData LargeGraph(int count);

/// Byte sequences at the start of a level id, with the runtime's verdict on each (Mono's binary
/// formatter decodes every string of a stream as strict UTF-8 and refuses the stream otherwise).
struct Utf8Case {
  const char* name;
  std::string bytes;
  bool runtimeReads;
};
std::vector<Utf8Case> Utf8Cases();

std::string ReadTextFile(const std::string& path);
std::vector<uint8_t> ReadBinaryFile(const std::string& path);
void WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);

/// Runs a shell command; returns its exit status and fills `out` with its stdout.
int Shell(const std::string& command, std::string* out = nullptr);

/// Raw record bytes, little-endian, strings with their 7-bit length prefix.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Bytes& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& str(std::string_view s) {
    size_t n = s.size();
    do {
      uint8_t byte = n & 0x7f;
      n >>= 7;
      b.push_back(n ? byte | 0x80 : byte);
    } while (n);
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& raw(const std::vector<uint8_t>& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
  Bytes& header(int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  Bytes& library(int32_t id,
                 std::string_view name = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null") {
    return u8(12).i32(id).str(name);
  }
  Bytes& ref(int32_t id) { return u8(9).i32(id); }
  Bytes& null() { return u8(10); }
  Bytes& end() { return u8(11); }
};

/// The record forms a stream may use for the progress graph. The defaults are the runtime's.
struct Style {
  std::string name;
  bool inlineObjects = false;    // each object written where it is first referenced
  bool untyped = false;          // class records without member types; primitives as typed records
  bool reuseMetadata = true;     // later objects of a class point back at the first one's metadata
  bool sharedStrings = false;    // equal ids written once, later entries refer to the first
  bool objectArray = false;      // the entries in an array of objects rather than a typed array
  bool binaryIntArrays = false;  // int arrays as general arrays rather than primitive arrays
  bool librariesLate = false;    // each library just before the first record that needs it
  enum class Nulls { Runs, Singles, Long } nulls = Nulls::Runs;
  std::string library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  int32_t libraryId = 0;  // 0: the id the runtime gives it
  int32_t firstId = 1;
  int32_t idStep = 1;
  int32_t extraCapacity = 0;  // unused slots beyond the runtime's capacity
};

/// Writes `data` in the given style (for the reader's tests; the game's writer is nrbf::Encode).
std::vector<uint8_t> WriteStyled(const GameData& data, const Style& style);

}  // namespace progress_test
