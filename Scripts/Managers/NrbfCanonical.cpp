// The quick road of the reader: one pass over a stream laid out exactly as the runtime's formatter
// lays out this graph (the records, their order and the ids it hands out), building the record as
// it goes. Every id is checked against the one that layout gives, so no id table is needed; the
// first byte that differs ends the attempt and the general reader takes over.
#include <bit>
#include <cstring>

#include "Scripts/Managers/Nrbf.h"
#include "Scripts/Managers/NrbfFormat.h"

namespace nrbf::detail {
namespace {
using namespace format;

// The cursor only moves forward and is never rewound: a helper that returns false may already have
// consumed part of the input, so the caller has to give up on this object at once. The general
// reader then starts again from the first byte.
class Canonical {
 public:
  Canonical(const uint8_t* bytes, size_t size) : p_(bytes), end_(bytes + size) {}

  bool Read(GameData& out) {
    std::string_view s;
    if (!(Byte(kSerializedStreamHeader) && Int(1) && Int(-1) && Int(1) && Int(0))) return false;
    // The library's name is read but not compared. Its id matters, because the class records below
    // must name library 2.
    if (!(Byte(kBinaryLibrary) && Int(2) && Str(s))) return false;
    if (!(Byte(kClassWithMembersAndTypes) && Int(1) && Lit(kGameDataName) && Int(kGameDataMembers) &&
          Lit("allLevelData") && Byte(kSystemClass) && ListOf(kLevelProgressName) && Int(2)))
      return false;
    // A null list ends the graph here: the stream may hold no object besides GameData.
    if (Peek(kObjectNull)) {
      ++p_;
      if (!Byte(kMessageEnd)) return false;
      out.allLevelData.reset();
      return true;
    }
    if (!(Ref(3) && Byte(kSystemClassWithMembersAndTypes) && Int(3) && ListOf(kLevelProgressName) && ListMembers() &&
          Byte(kClass) && Byte(kPrimitive) && Byte(kPrimitive) && Lit(kLevelProgressArrayName) && Int(2) &&
          Byte(kInt32) && Byte(kInt32) && Ref(4)))
      return false;
    // `version` is read only to step over it, as the record being built has no place for it.
    int32_t size, version, length;
    if (!(I32(size) && I32(version) && size >= 0)) return false;
    // `length` is the capacity of the list's array and `size` the part in use. A list of 3 in an
    // array of 4 is followed by references to 5, 6 and 7, then by one null.
    if (!(Byte(kBinaryArray) && Int(4) && Byte(kSingle) && Int(1) && I32(length) && length >= size && Byte(kClass) &&
          Lit(kLevelProgressName) && Int(2)))
      return false;
    // Each reference takes five bytes, so an absurd size runs out of input here, before anything
    // is reserved for it. A null entry within the size also ends this road.
    for (int32_t i = 0; i < size; ++i)
      if (!Ref(5 + i)) return false;
    if (!Nulls(length - size)) return false;

    // Every entry was referenced above, so `size` is bounded by the bytes already read.
    std::vector<GameData::LevelProgress> levels;
    levels.reserve(static_cast<size_t>(size));
    struct PendingList {
      int32_t level;
      int32_t id;
    };
    std::vector<PendingList> lists;
    lists.reserve(static_cast<size_t>(size));
    // Ids go on from the last entry in the order the objects are first named. Two entries take 5
    // and 6; if each has a string and a list, these take 7 and 8, then 9 and 10, and the first
    // items array gets 11.
    int32_t next = 5 + size;
    for (int32_t i = 0; i < size; ++i) {
      if (i == 0) {
        // The first entry carries the class description and later ones only point back to object
        // 5. The type codes of the four members come first, then the details in member order; a
        // string has none.
        if (!(Byte(kClassWithMembersAndTypes) && Int(5) && Lit(kLevelProgressName) && Int(kLevelProgressMembers) &&
              Lit("id") && Lit("wasCompleted") && Lit("objectivesCount") && Lit("itemObjective") && Byte(kString) &&
              Byte(kPrimitive) && Byte(kPrimitive) && Byte(kSystemClass) && Byte(kBoolean) && Byte(kInt32) &&
              ListOf(kInt32Name) && Int(2)))
          return false;
      } else if (!(Byte(kClassWithId) && Int(5 + i) && Int(5))) {
        return false;
      }
      // Built apart and moved in: emplace_back() would value-initialise, clearing the whole entry first.
      GameData::LevelProgress level;
      if (Peek(kObjectNull)) {
        ++p_;
      } else {
        // The string stands inline and takes its id before the list does. One given as a reference
        // to an earlier string ends this road.
        if (!(Byte(kBinaryObjectString) && Int(next++) && Str(s))) return false;
        level.id.emplace(s);
      }
      uint8_t completed;
      if (!(U8(completed) && I32(level.objectivesCount))) return false;
      level.wasCompleted = completed != 0;
      if (Peek(kObjectNull)) {
        ++p_;
      } else {
        // The list is only named here. Its record comes after the last entry, so its id and its
        // owner are kept for the loop below.
        if (!Ref(next)) return false;
        lists.push_back({i, next++});
      }
      levels.push_back(std::move(level));
    }

    // The lists, then their arrays in the order the lists first named them; only the empty
    // array is shared.
    struct PendingArray {
      int32_t id;
      int32_t level;  // -1 for the shared empty array
      int32_t size;
    };
    std::vector<PendingArray> arrays;
    arrays.reserve(lists.size());
    int32_t emptyArray = 0;
    for (size_t k = 0; k < lists.size(); ++k) {
      const PendingList& list = lists[k];
      if (k == 0) {
        if (!(Byte(kSystemClassWithMembersAndTypes) && Int(list.id) && ListOf(kInt32Name) && ListMembers() &&
              Byte(kPrimitiveArray) && Byte(kPrimitive) && Byte(kPrimitive) && Byte(kInt32) && Byte(kInt32) &&
              Byte(kInt32)))
          return false;
      } else if (!(Byte(kClassWithId) && Int(list.id) && Int(lists[0].id))) {
        return false;
      }
      int32_t arrayId, listSize, listVersion;
      if (!(Byte(kMemberReference) && I32(arrayId) && I32(listSize) && I32(listVersion) && listSize >= 0)) return false;
      // Present but empty, which keeps an empty list distinct from a null one, whose optional
      // stays unset.
      levels[static_cast<size_t>(list.level)].itemObjective.emplace();
      // With sizes 0, 2, 0 and `next` at 11, the lists must name the arrays 11, 12 and 11 again.
      if (listSize == 0 && emptyArray != 0) {
        if (arrayId != emptyArray) return false;
        continue;
      }
      if (arrayId != next++) return false;
      if (listSize == 0) emptyArray = arrayId;
      arrays.push_back({arrayId, listSize == 0 ? -1 : list.level, listSize});
    }
    for (const PendingArray& array : arrays) {
      int32_t count;
      if (!(Byte(kArraySinglePrimitive) && Int(array.id) && I32(count) && count >= array.size && Byte(kInt32)))
        return false;
      const size_t bytes = static_cast<size_t>(count) * 4;
      // Checked before the resize: `count` is at least the list's size, so the numbers copied
      // below are known to be in the input.
      if (static_cast<size_t>(end_ - p_) < bytes) return false;
      if (array.level >= 0) {
        std::vector<int32_t>& items = *levels[static_cast<size_t>(array.level)].itemObjective;
        items.resize(static_cast<size_t>(array.size));
        if constexpr (std::endian::native == std::endian::little) {
          std::memcpy(items.data(), p_, static_cast<size_t>(array.size) * 4);
        } else {
          for (size_t i = 0; i < items.size(); ++i) {
            const uint8_t* b = p_ + 4 * i;
            items[i] = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
          }
        }
      }
      // Steps over the spare capacity too: with a size of 3 and a count of 4, 12 bytes are copied
      // and 16 are passed.
      p_ += bytes;
    }
    if (!Byte(kMessageEnd)) return false;
    out.allLevelData = std::move(levels);
    return true;
  }

 private:
  bool Peek(uint8_t b) const { return p_ != end_ && *p_ == b; }
  bool U8(uint8_t& v) {
    if (p_ == end_) return false;
    v = *p_++;
    return true;
  }
  bool Byte(uint8_t want) {
    if (!Peek(want)) return false;
    ++p_;
    return true;
  }
  bool I32(int32_t& v) {
    if (end_ - p_ < 4) return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(p_[0]) | static_cast<uint32_t>(p_[1]) << 8 |
                             static_cast<uint32_t>(p_[2]) << 16 | static_cast<uint32_t>(p_[3]) << 24);
    p_ += 4;
    return true;
  }
  bool Int(int32_t want) {
    int32_t v;
    return I32(v) && v == want;
  }
  bool Ref(int32_t id) { return Byte(kMemberReference) && Int(id); }
  // The length prefix holds seven bits per byte, lowest first: 0x96 0x01 gives 22 + (1 << 7) =
  // 150. The fifth byte may add just three bits, which keeps the length within 31 bits; a
  // continuation bit there fails as well, so the loop ends.
  bool Str(std::string_view& s) {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      uint8_t b;
      if (!U8(b)) return false;
      if (i == 4 && (b & 0xf8)) return false;
      length |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (static_cast<size_t>(end_ - p_) < length) return false;
    s = std::string_view(reinterpret_cast<const char*>(p_), length);
    p_ += length;
    return FirstBadUtf8(s) == std::string_view::npos;
  }
  bool Lit(std::string_view want) {
    std::string_view s;
    return Str(s) && s == want;
  }
  bool ListOf(std::string_view element) {
    std::string_view s;
    return Str(s) && IsListOf(s, element);
  }
  bool ListMembers() { return Int(kListMembers) && Lit("_items") && Lit("_size") && Lit("_version"); }
  // The padding may be split into runs in any way that adds up to exactly `count`. An empty or
  // negative run is refused, and so is one that overshoots: with 3 left, a run of 4 fails.
  bool Nulls(int32_t count) {
    while (count > 0) {
      uint8_t record;
      if (!U8(record)) return false;
      int32_t n;
      if (record == kObjectNull) {
        n = 1;
      } else if (record == kObjectNullMultiple256) {
        uint8_t b;
        if (!U8(b)) return false;
        n = b;
      } else if (record == kObjectNullMultiple) {
        if (!I32(n)) return false;
      } else {
        return false;
      }
      if (n <= 0 || n > count) return false;
      count -= n;
    }
    return true;
  }

  const uint8_t* p_;
  const uint8_t* end_;
};

}  // namespace

bool DecodeCanonical(const uint8_t* bytes, size_t size, GameData& out) {
  // Reading into a local record leaves `out` untouched when the layout differs. Running out of
  // memory counts as a mismatch too, so the general reader gets to try and to report it.
  try {
    GameData data;
    if (!Canonical(bytes, size).Read(data)) return false;
    out = std::move(data);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace nrbf::detail
