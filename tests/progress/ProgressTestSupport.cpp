/*
 * Makes the inputs of the progress tests: sample graphs, UTF-8 cases, file contents, shell output,
 * and graphs serialised as .NET binary formatter records in the form a Style selects. WriteStyled
 * gives each call a fresh Styled, whose methods share its id counter, its class and string maps
 * and its output buffer. Write puts down the header, library and root class, then works through a
 * queue of callbacks, each writing one object that was given its id where it was referenced. A
 * callback may queue more objects, which gives the breadth-first order; with inlineObjects the
 * queue stays empty.
 */
#include "tests/progress/ProgressTestSupport.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>

namespace progress_test {

GameData::LevelProgress Level(std::optional<std::string> id, bool completed, int32_t count,
                              std::optional<std::vector<int32_t>> items) {
  GameData::LevelProgress level;
  level.id = std::move(id);
  level.wasCompleted = completed;
  level.objectivesCount = count;
  level.itemObjective = std::move(items);
  return level;
}

GameData SampleGraph() {
  GameData data;
  data.allLevelData = {
      Level("Anna_1_Classic", true, 3, std::vector<int32_t>{2, 0, 1}),
      Level(std::nullopt, false, 5, std::nullopt),
      Level("Bruno_2_Words", false, 5, std::vector<int32_t>{}),
      Level("Coco_3_Flashlight", false, 9, std::vector<int32_t>{1, 2, 3, 4, 5}),
      Level("Ema_12_Counting|x", true, 1, std::vector<int32_t>{-7}),
  };
  return data;
}

// The id is i split into mixed digits, so no two entries share one: i = 26 gives Bruno_2_Classic,
// with 5 objectives and 26 % 5 + 1 = 2 finds, 22 and 35. The finds of one level never repeat, as
// 13 and 40 have no common factor.
GameData LargeGraph(int count) {
  static const char* kChars[] = {"Anna", "Bruno", "Coco", "Dino", "Ema"};
  static const char* kModes[] = {"Classic", "Silhouette", "Words", "Flashlight", "Counting"};
  GameData data;
  for (int i = 0; i < count; ++i) {
    std::vector<int32_t> items;
    const int objectives = 3 + i % 8;
    for (int k = 0; k <= i % objectives; ++k) items.push_back((i * 7 + k * 13) % 40);
    data.allLevelData->push_back(
        Level(std::string(kChars[i % 5]) + "_" + std::to_string(1 + i / 25) + "_" + kModes[(i / 5) % 5],
              static_cast<int>(items.size()) == objectives || i % 3 == 0, objectives, std::move(items)));
  }
  return data;
}

// The NUL case is built by count because a literal would end at its first zero byte. The letter
// case is split in two because A is a hex digit and would otherwise join the escape before it.
std::vector<Utf8Case> Utf8Cases() {
  return {
      {"ASCII", "Abc", true},
      {"two bytes", "\xc3\xab", true},
      {"three bytes", "\xe2\x82\xac", true},
      {"four bytes", "\xf0\x9f\x99\x82", true},
      {"U+10FFFF, the last", "\xf4\x8f\xbf\xbf", true},
      {"byte-order mark", "\xef\xbb\xbf", true},
      {"a noncharacter", "\xef\xbf\xbe", true},
      {"NUL", std::string(1, '\0'), true},
      {"FF", "\xff", false},
      {"FE", "\xfe", false},
      {"a lone continuation byte", "\x80", false},
      {"overlong NUL", "\xc0\x80", false},
      {"overlong two bytes", "\xc1\xbf", false},
      {"overlong three bytes", "\xe0\x80\x80", false},
      {"overlong four bytes", "\xf0\x80\x80\x80", false},
      {"a surrogate", "\xed\xa0\x80", false},
      {"a surrogate pair, each encoded", "\xed\xa0\xbd\xed\xb8\x80", false},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
      {"F5", "\xf5\x80\x80\x80", false},
      {"five bytes", "\xf8\x88\x80\x80\x80", false},
      {"cut short by a letter",
       "\xe2\x82"
       "A",
       false},
      {"cut short by the end", "\xf0\x9f", false},
  };
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<uint8_t> ReadBinaryFile(const std::string& path) {
  std::string text = ReadTextFile(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

void WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Returns -1 when the pipe cannot be opened, leaving `out` as it was, and also when the command is
// ended by a signal, in which case `out` holds what it printed until then.
int Shell(const std::string& command, std::string* out) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
  int status = pclose(pipe);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// Written both as the member type in the root's class record and as the class name in the list's
// own record, and the two have to agree.
constexpr const char* kLevelList =
    "System.Collections.Generic.List`1[[GameData+LevelProgress, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
constexpr const char* kIntList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// Doubles from 4, as the runtime's List does when it grows: 0 stays 0, 1 to 4 give 4, 5 gives 8.
int32_t Capacity(size_t n) {
  if (n == 0) return 0;
  int32_t c = 4;
  while (c < static_cast<int32_t>(n)) c *= 2;
  return c;
}

// Mirrors the runtime's breadth-first layout, with each choice the format leaves open as an option.
class Styled {
 public:
  explicit Styled(const Style& s) : s_(s) {}

  // For one call per instance: ids, maps and bytes carry on from whatever was written before. The
  // queued callbacks hold references into `data`, which must stay unchanged until the queue is
  // drained here.
  std::vector<uint8_t> Write(const GameData& data) {
    const int32_t root = NewId();
    gameLib_ = s_.libraryId ? s_.libraryId : NewId();
    out_.header(root);
    out_.library(gameLib_, s_.library);
    Class("GameData", root, gameLib_, {"allLevelData"}, "3", [&] { out_.str(kLevelList); });
    ObjectValue(data.allLevelData.has_value(), [this, &data](int32_t id) { LevelList(id, *data.allLevelData); });
    while (!queue_.empty()) {
      auto next = std::move(queue_.front());
      queue_.pop_front();
      next();
    }
    out_.end();
    return out_.b;
  }

 private:
  // Passes over the fixed library id: with libraryId 3 and the default steps the ids run 1, 2, 4.
  // With libraryId 0 the same test keeps 0 from being handed out, and 0 is what levelLib_ uses for
  // "not declared yet".
  int32_t NewId() {
    int32_t id = s_.firstId + s_.idStep * count_++;
    if (id == s_.libraryId) id = s_.firstId + s_.idStep * count_++;
    return id;
  }
  /// The library of the entry class: the game's, or with librariesLate a second one declared
  /// just before its first use, wherever that falls.
  int32_t LevelLibrary() {
    if (!s_.librariesLate) return gameLib_;
    if (!levelLib_) {
      levelLib_ = NewId();
      out_.library(levelLib_, "Late, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    }
    return levelLib_;
  }
  /// A class record, or a pointer back to the metadata of its class. `library` is 0 for the
  /// runtime's own classes; `typeCodes` and `types` are the member type information.
  void Class(const std::string& name, int32_t id, int32_t library, const std::vector<std::string>& members,
             const std::string& typeCodes, const std::function<void()>& types) {
    auto meta = metadata_.find(name);
    if (s_.reuseMetadata && meta != metadata_.end()) {
      out_.u8(1).i32(id).i32(meta->second);
      return;
    }
    // With reuseMetadata only the first record of a class gets here, so the id kept is that of the
    // record holding the full member list.
    metadata_[name] = id;
    uint8_t record = s_.untyped ? (library ? 3 : 2) : (library ? 5 : 4);
    out_.u8(record).i32(id).str(name).i32(static_cast<int32_t>(members.size()));
    for (const std::string& m : members) out_.str(m);
    if (!s_.untyped) {
      // Each digit becomes a byte, and types() then adds the details in member order for the codes
      // that have any: in "1003" code 1 has none, so four codes are followed by three details.
      for (char c : typeCodes) out_.u8(static_cast<uint8_t>(c - '0'));
      types();
    }
    if (library) out_.i32(library);
  }
  void ObjectValue(bool present, std::function<void(int32_t)> write) {
    if (!present) {
      out_.null();
      return;
    }
    int32_t id = NewId();
    if (s_.inlineObjects) {
      write(id);
    } else {
      out_.ref(id);
      queue_.push_back([write = std::move(write), id] { write(id); });
    }
  }
  void Int(int32_t v) {
    // Without member types the value has to carry its own: a typed-primitive marker, then the
    // type, 8 here and 1 in Bool.
    if (s_.untyped) out_.u8(8).u8(8);
    out_.i32(v);
  }
  void Bool(bool v) {
    if (s_.untyped) out_.u8(8).u8(1);
    out_.u8(v ? 1 : 0);
  }
  // Runs splits at 255, the most its count byte holds: 300 becomes 255 and 45, while 256 becomes a
  // run of 255 and one plain null. Long puts any count above one in a single record.
  void Nulls(int32_t n) {
    while (n > 0) {
      if (s_.nulls == Style::Nulls::Singles || n == 1) {
        out_.null();
        --n;
      } else if (s_.nulls == Style::Nulls::Long) {
        out_.u8(14).i32(n);
        n = 0;
      } else {
        int32_t run = n > 255 ? 255 : n;
        out_.u8(13).u8(static_cast<uint8_t>(run));
        n -= run;
      }
    }
  }

  void LevelList(int32_t id, const std::vector<GameData::LevelProgress>& levels) {
    // Fetched before Class starts its record, because the first call may write a library record of
    // its own, which would otherwise land in the middle.
    const int32_t lib = s_.untyped ? 0 : LevelLibrary();  // its _items type names the entries' library
    Class(kLevelList, id, 0, {"_items", "_size", "_version"}, "400",
          [&] { out_.str("GameData+LevelProgress[]").i32(lib).u8(8).u8(8); });
    ObjectValue(true, [this, &levels](int32_t arrayId) { LevelArray(arrayId, levels); });
    Int(static_cast<int32_t>(levels.size()));
    Int(static_cast<int32_t>(levels.size()));
  }
  void LevelArray(int32_t id, const std::vector<GameData::LevelProgress>& levels) {
    const int32_t length = Capacity(levels.size()) + s_.extraCapacity;
    if (s_.objectArray) {
      out_.u8(16).i32(id).i32(length);
    } else {
      const int32_t lib = LevelLibrary();
      out_.u8(7).i32(id).u8(0).i32(1).i32(length).u8(4).str("GameData+LevelProgress").i32(lib);
    }
    for (const GameData::LevelProgress& level : levels)
      ObjectValue(true, [this, &level](int32_t levelId) { Level(levelId, level); });
    Nulls(length - static_cast<int32_t>(levels.size()));
  }
  void Level(int32_t id, const GameData::LevelProgress& level) {
    const int32_t lib = LevelLibrary();
    Class("GameData+LevelProgress", id, lib, {"id", "wasCompleted", "objectivesCount", "itemObjective"}, "1003",
          [&] { out_.u8(1).u8(8).str(kIntList); });
    if (!level.id) {
      out_.null();
    } else if (auto it = strings_.find(*level.id); s_.sharedStrings && it != strings_.end()) {
      out_.ref(it->second);
    } else {
      int32_t stringId = NewId();
      strings_[*level.id] = stringId;
      out_.u8(6).i32(stringId).str(*level.id);
    }
    Bool(level.wasCompleted);
    Int(level.objectivesCount);
    ObjectValue(level.itemObjective.has_value(),
                [this, &level](int32_t listId) { IntList(listId, *level.itemObjective); });
  }
  void IntList(int32_t id, const std::vector<int32_t>& items) {
    Class(kIntList, id, 0, {"_items", "_size", "_version"}, "700", [&] { out_.u8(8).u8(8).u8(8); });
    ObjectValue(true, [this, &items](int32_t arrayId) { IntArray(arrayId, items); });
    Int(static_cast<int32_t>(items.size()));
    Int(static_cast<int32_t>(items.size()));
  }
  void IntArray(int32_t id, const std::vector<int32_t>& items) {
    const int32_t length = Capacity(items.size()) + s_.extraCapacity;
    if (s_.binaryIntArrays) out_.u8(7).i32(id).u8(0).i32(1).i32(length).u8(0).u8(8);
    else out_.u8(15).i32(id).i32(length).u8(8);
    for (int32_t v : items) out_.i32(v);
    // Integers have no null form here, so the spare slots are zeros: {2, 0, 1} in a length of 4
    // gets one.
    for (int32_t i = static_cast<int32_t>(items.size()); i < length; ++i) out_.i32(0);
  }

  const Style& s_;
  Bytes out_;
  int32_t count_ = 0;
  int32_t gameLib_ = 0;
  int32_t levelLib_ = 0;
  std::map<std::string, int32_t> metadata_;
  std::map<std::string, int32_t> strings_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace

std::vector<uint8_t> WriteStyled(const GameData& data, const Style& style) { return Styled(style).Write(data); }

}  // namespace progress_test
