// The writer reproduces the runtime formatter's stream for this graph: objects in the order it
// visits them (breadth first from the root), ids in the order it meets them, the first object of
// each class with its member types and later ones pointing back at that metadata.
#include <cassert>
#include <cstring>
#include <string>

#include "Scripts/Managers/Nrbf.h"
#include "Scripts/Managers/NrbfFormat.h"

namespace nrbf {
namespace {
using namespace format;

// Levels take consecutive ids from 5, so level i is 5 + i and the array can refer to a level
// before its record is written.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kLevelListId = 3;
constexpr int32_t kLevelArrayId = 4;
constexpr int32_t kFirstLevelId = 5;

// Built once, on the first call. The root's member type and the list's own record both use it, so
// the two spellings cannot differ.
const std::string& LevelListName() {
  static const std::string name = std::string(kListPrefix) + std::string(kLevelProgressName) + ", " +
                                  std::string(kGameLibrary) + "]]";
  return name;
}

/// The capacity of a list after `count` appends to an empty one: none, then 4, doubling.
int32_t CapacityFor(size_t count) {
  // An empty list gets no slots at all; 3 items give 4, and 5 give 8.
  if (count == 0) return 0;
  int64_t capacity = 4;
  while (capacity < static_cast<int64_t>(count)) capacity *= 2;
  return static_cast<int32_t>(capacity);
}

/// Writes into storage sized beforehand for the worst case, so no write checks for room.
class Out {
 public:
  explicit Out(uint8_t* at) : p_(at) {}
  uint8_t* at() const { return p_; }
  void U8(uint8_t v) { *p_++ = v; }
  // Lowest byte first whatever the host's byte order: 5 becomes 05 00 00 00. Going through
  // unsigned makes -1 four FF bytes.
  void I32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    p_[0] = static_cast<uint8_t>(u);
    p_[1] = static_cast<uint8_t>(u >> 8);
    p_[2] = static_cast<uint8_t>(u >> 16);
    p_[3] = static_cast<uint8_t>(u >> 24);
    p_ += 4;
  }
  // The length goes first, seven bits at a time from the low end, with the high bit set while more
  // follow: 300 is written AC 02. An empty string still writes one zero byte.
  void Str(std::string_view s) {
    size_t n = s.size();
    do {
      uint8_t byte = n & 0x7f;
      n >>= 7;
      U8(n ? byte | 0x80 : byte);
    } while (n);
    if (!s.empty()) std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
  }
  void Zeros(size_t n) {
    std::memset(p_, 0, n);
    p_ += n;
  }
  void Ref(int32_t id) {
    U8(kMemberReference);
    I32(id);
  }
  // Picks the shortest record for a run of nulls; zero writes nothing. Five levels in 8 slots
  // leave 3 nulls, which take two bytes.
  void Nulls(int32_t count) {
    if (count == 1) {
      U8(kObjectNull);
    } else if (count > 1 && count < 256) {
      U8(kObjectNullMultiple256);
      U8(static_cast<uint8_t>(count));
    } else if (count >= 256) {
      U8(kObjectNullMultiple);
      I32(count);
    }
  }
  // Stops after the member names. The caller must follow with the three member types, their extra
  // type data and then the values, in that order.
  void ListHeader(int32_t id, std::string_view name) {
    U8(kSystemClassWithMembersAndTypes);
    I32(id);
    Str(name);
    I32(kListMembers);
    Str("_items");
    Str("_size");
    Str("_version");
  }

 private:
  uint8_t* p_;
};

/// At least the size of the stream for `data`.
size_t WorstCaseSize(const GameData& data) {
  // Both list names count twice because each appears once as a member type and once in a list
  // header.
  size_t size = 2048 + kGameLibrary.size() + 2 * LevelListName().size() + 2 * kIntListName.size();
  if (!data.allLevelData) return size;
  for (const GameData::LevelProgress& level : *data.allLevelData) {
    // The 100 covers a level's references, record headers and counts. Capacity is at most twice
    // the item count from two items up, hence 8 bytes per item; a single item fills 16 bytes, and
    // the 100 absorbs the other 8.
    size += 100 + (level.id ? level.id->size() : 0);
    if (level.itemObjective) size += 8 * level.itemObjective->size();
  }
  return size;
}

void EncodeInto(const GameData& data, Out& out);

}  // namespace

// Sizes the buffer for the worst case, writes through a raw pointer, then trims to the bytes used.
// A record added to EncodeInto must also be counted in WorstCaseSize.
void Encode(const GameData& data, std::vector<uint8_t>& bytes) {
  bytes.resize(WorstCaseSize(data));
  Out out(bytes.data());
  EncodeInto(data, out);
  assert(out.at() <= bytes.data() + bytes.size());
  bytes.resize(static_cast<size_t>(out.at() - bytes.data()));
}

namespace {
void EncodeInto(const GameData& data, Out& out) {
  out.U8(kSerializedStreamHeader);
  out.I32(kRootId);
  out.I32(-1);  // header id: no remoting headers
  out.I32(1);   // major version
  out.I32(0);   // minor version
  out.U8(kBinaryLibrary);
  out.I32(kLibraryId);
  out.Str(kGameLibrary);

  out.U8(kClassWithMembersAndTypes);
  out.I32(kRootId);
  out.Str(kGameDataName);
  out.I32(kGameDataMembers);
  out.Str("allLevelData");
  out.U8(kSystemClass);
  out.Str(LevelListName());
  // This closes the root's class record; it is not part of the list's type, which carries only a
  // name.
  out.I32(kLibraryId);
  // A null list ends the stream here. An empty one goes on to write a list record and an array of
  // length 0.
  if (!data.allLevelData) {
    out.U8(kObjectNull);
    out.U8(kMessageEnd);
    return;
  }
  out.Ref(kLevelListId);

  const std::vector<GameData::LevelProgress>& levels = *data.allLevelData;
  const int32_t count = static_cast<int32_t>(levels.size());
  const int32_t capacity = CapacityFor(levels.size());

  out.ListHeader(kLevelListId, LevelListName());
  out.U8(kClass);
  out.U8(kPrimitive);
  out.U8(kPrimitive);
  out.Str(kLevelProgressArrayName);
  out.I32(kLibraryId);
  // The three member kinds come first, then the details of each: class name and library for the
  // items, Int32 for each of the two counters.
  out.U8(kInt32);
  out.U8(kInt32);
  out.Ref(kLevelArrayId);
  out.I32(count);
  out.I32(count);  // modification counter: one per append

  out.U8(kBinaryArray);
  out.I32(kLevelArrayId);
  out.U8(kSingle);
  out.I32(1);  // rank
  out.I32(capacity);
  out.U8(kClass);
  out.Str(kLevelProgressName);
  out.I32(kLibraryId);
  for (int32_t i = 0; i < count; ++i) out.Ref(kFirstLevelId + i);
  out.Nulls(capacity - count);

  // Ids go to strings as they are written and to lists as they are first referenced.
  int32_t nextId = kFirstLevelId + count;
  // 0 marks a level without a list; real ids start above the levels' own.
  std::vector<int32_t> listIds(levels.size(), 0);
  for (int32_t i = 0; i < count; ++i) {
    const GameData::LevelProgress& level = levels[static_cast<size_t>(i)];
    // Only the first level spells out names and types, so the later ones name its id as their
    // metadata.
    if (i == 0) {
      out.U8(kClassWithMembersAndTypes);
      out.I32(kFirstLevelId);
      out.Str(kLevelProgressName);
      out.I32(kLevelProgressMembers);
      out.Str("id");
      out.Str("wasCompleted");
      out.Str("objectivesCount");
      out.Str("itemObjective");
      out.U8(kString);
      out.U8(kPrimitive);
      out.U8(kPrimitive);
      out.U8(kSystemClass);
      out.U8(kBoolean);
      out.U8(kInt32);
      out.Str(kIntListName);
      out.I32(kLibraryId);
    } else {
      out.U8(kClassWithId);
      out.I32(kFirstLevelId + i);
      out.I32(kFirstLevelId);
    }
    if (level.id) {
      out.U8(kBinaryObjectString);
      out.I32(nextId++);
      out.Str(*level.id);
    } else {
      out.U8(kObjectNull);
    }
    out.U8(level.wasCompleted ? 1 : 0);
    out.I32(level.objectivesCount);
    if (level.itemObjective) {
      // The id is reserved now and the list record follows after all levels. With two full levels
      // (5 and 6), the strings get 7 and 9, the lists 8 and 10, and the arrays 11 and 12.
      listIds[static_cast<size_t>(i)] = nextId;
      out.Ref(nextId++);
    } else {
      out.U8(kObjectNull);
    }
  }

  // Every empty list shares the runtime's one empty array, so it is written once.
  struct PendingArray {
    int32_t id;
    // Points into the caller's data, which must stay unchanged until the arrays are written below.
    const std::vector<int32_t>* values;
  };
  std::vector<PendingArray> arrays;
  arrays.reserve(levels.size());
  int32_t firstListId = 0;
  int32_t emptyArrayId = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t listId = listIds[static_cast<size_t>(i)];
    if (listId == 0) continue;
    const std::vector<int32_t>& items = *levels[static_cast<size_t>(i)].itemObjective;
    if (firstListId == 0) {
      firstListId = listId;
      out.ListHeader(listId, kIntListName);
      out.U8(kPrimitiveArray);
      out.U8(kPrimitive);
      out.U8(kPrimitive);
      out.U8(kInt32);
      out.U8(kInt32);
      out.U8(kInt32);
    } else {
      out.U8(kClassWithId);
      out.I32(listId);
      out.I32(firstListId);
    }
    // Arrays are numbered here but queued, since all list records come before the first array.
    int32_t arrayId;
    if (!items.empty()) {
      arrayId = nextId++;
      arrays.push_back({arrayId, &items});
    } else {
      // The first empty list queues the shared array; later ones reuse its id and queue nothing.
      if (emptyArrayId == 0) {
        emptyArrayId = nextId++;
        arrays.push_back({emptyArrayId, &items});
      }
      arrayId = emptyArrayId;
    }
    out.Ref(arrayId);
    out.I32(static_cast<int32_t>(items.size()));
    out.I32(static_cast<int32_t>(items.size()));
  }
  for (const PendingArray& array : arrays) {
    const int32_t capacity = CapacityFor(array.values->size());
    out.U8(kArraySinglePrimitive);
    out.I32(array.id);
    out.I32(capacity);
    out.U8(kInt32);
    for (int32_t v : *array.values) out.I32(v);
    // Unused slots are written as zeros: 5 items in 8 slots add 12 bytes.
    out.Zeros((static_cast<size_t>(capacity) - array.values->size()) * 4);
  }
  out.U8(kMessageEnd);
}
}  // namespace

std::vector<uint8_t> Encode(const GameData& data) {
  std::vector<uint8_t> bytes;
  Encode(data, bytes);
  return bytes;
}

}  // namespace nrbf
