// The reader works in two passes so that no input can make it recurse or over-allocate:
//  1. parse: one loop over the records with an explicit, bounded stack of objects being filled;
//     every class is checked against the known classes as soon as its metadata is read, and every
//     count against the bytes left before anything is reserved;
//  2. build: a walk from the root that follows the fixed shape of the graph (GameData -> list ->
//     array -> entry -> list -> array), so its depth is bounded by that shape.
#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Scripts/Managers/Nrbf.h"
#include "Scripts/Managers/NrbfFormat.h"

namespace nrbf {
namespace {
using namespace format;

// Thrown from any depth of the parser and caught in DecodeGeneral, so it does not cross the bool
// interface of Decode.
struct Failure {
  std::string message;
};

enum class Known : uint8_t { GameData, LevelList, LevelProgress, IntList };

const char* ClassLabel(Known k) {
  switch (k) {
    case Known::GameData: return "GameData";
    case Known::LevelList: return "the list of GameData+LevelProgress";
    case Known::LevelProgress: return "GameData+LevelProgress";
    case Known::IntList: return "the list of System.Int32";
  }
  return "?";
}

// What each member of a known class must be. `typeName` is checked for class-typed members.
enum class NameRule : uint8_t { None, LevelList, LevelArray, IntList };
// The tables below list the members in the order the stream must give them. A member's index is
// also its place among the object's values, and the build step asks for members by that number, so
// a table cannot be reordered on its own.
struct MemberShape {
  std::string_view name;
  BinaryType type;
  PrimitiveType primitive;  // for kPrimitive and kPrimitiveArray
  NameRule rule;            // for kSystemClass / kClass
};

constexpr MemberShape kGameDataShape[] = {{"allLevelData", kSystemClass, kInt32, NameRule::LevelList}};
constexpr MemberShape kLevelListShape[] = {{"_items", kClass, kInt32, NameRule::LevelArray},
                                           {"_size", kPrimitive, kInt32, NameRule::None},
                                           {"_version", kPrimitive, kInt32, NameRule::None}};
constexpr MemberShape kLevelProgressShape[] = {{"id", kString, kInt32, NameRule::None},
                                               {"wasCompleted", kPrimitive, kBoolean, NameRule::None},
                                               {"objectivesCount", kPrimitive, kInt32, NameRule::None},
                                               {"itemObjective", kSystemClass, kInt32, NameRule::IntList}};
constexpr MemberShape kIntListShape[] = {{"_items", kPrimitiveArray, kInt32, NameRule::None},
                                         {"_size", kPrimitive, kInt32, NameRule::None},
                                         {"_version", kPrimitive, kInt32, NameRule::None}};

struct ClassShape {
  const MemberShape* members;
  uint32_t count;
};
// The counts must agree with the tables above. They set how many values an object gets and how
// many members its frame waits for.
ClassShape ShapeOf(Known k) {
  switch (k) {
    case Known::GameData: return {kGameDataShape, 1};
    case Known::LevelList: return {kLevelListShape, 3};
    case Known::LevelProgress: return {kLevelProgressShape, 4};
    case Known::IntList: return {kIntListShape, 3};
  }
  return {nullptr, 0};
}

bool Matches(NameRule rule, std::string_view name) {
  switch (rule) {
    case NameRule::None: return true;
    case NameRule::LevelList: return IsListOf(name, kLevelProgressName);
    case NameRule::LevelArray: return name == kLevelProgressArrayName;
    case NameRule::IntList: return IsListOf(name, kInt32Name);
  }
  return false;
}

// Generic lists are told apart by their element type, whatever library the name gives for it.
// `out` is left alone when the name is unknown.
bool ClassFromName(std::string_view name, Known& out) {
  if (name == kGameDataName) out = Known::GameData;
  else if (name == kLevelProgressName) out = Known::LevelProgress;
  else if (IsListOf(name, kLevelProgressName)) out = Known::LevelList;
  else if (IsListOf(name, kInt32Name)) out = Known::IntList;
  else return false;
  return true;
}

enum class VKind : uint8_t { Null, Ref, Bool, Int32 };
// Holds what the stream said, before any check that it suits its member. A reference keeps just
// the id, because the object may be defined later.
struct Value {
  VKind kind = VKind::Null;
  int32_t v = 0;  // the id for Ref, else the value
};

enum class ObjKind : uint8_t { Class, ObjectArray, IntArray, String };
// Describes an object without holding its content. Strings and number arrays stay in the input as
// an offset and a length until the build step copies them, so the input bytes must outlive the
// parser.
struct Obj {
  int32_t id;
  ObjKind kind;
  Known cls = Known::GameData;  // for Class
  bool typed = false;           // Class: member types were given, so primitives are raw
  uint32_t first = 0;           // Class: members in values; ObjectArray: elements in elems
  uint32_t end = 0;             // ObjectArray: end of its range in elems
  int32_t length = 0;           // arrays: slots; String: bytes
  size_t data = 0;              // IntArray / String: offset of the raw bytes in the input
};

// The elements of object arrays share one vector. An array defined inside an element of another
// adds its own elements in between, so a range can hold foreign ones and `owner` tells them apart.
// Null slots are not stored; `slot` shows the gaps.
struct Elem {
  uint32_t owner;  // index of the array object
  int32_t slot;
  Value value;
};

// An object whose members or elements are still being read. `obj` is its index in objects_, not
// its id, and `slot` is the next place to fill.
struct Frame {
  uint32_t obj;
  uint32_t slot = 0;
  uint32_t length;
  bool isArray;
};

// With every child written inline, the known shape needs five frames: GameData, list, array,
// entry, number list. Strings and number arrays take none. The rest is room for odd but harmless
// nesting that the build step judges later.
constexpr size_t kMaxDepth = 32;

class Parser {
 public:
  Parser(const uint8_t* bytes, size_t size) : begin_(bytes), p_(bytes), end_(bytes + size) {
    // Ids of a normal stream are small and dense; only outliers go to the map.
    denseLimit_ = size / 4 + 16;
    // First guesses in proportion to the input, not limits. An input of 4000 bytes reserves 258
    // objects and 508 values.
    objects_.reserve(size / 16 + 8);
    values_.reserve(size / 8 + 8);
  }

  // Parses to the end record, then checks the references, then builds. The input position belongs
  // to whatever is on top of the stack: with an empty stack the next byte starts a top-level
  // record, otherwise it continues that object.
  GameData Run() {
    ReadHeader();
    for (;;) {
      if (stack_.empty()) {
        size_t at = Offset();
        uint8_t record = U8();
        if (record == kMessageEnd) break;
        if (record == kBinaryLibrary) {
          ReadLibrary();
          continue;
        }
        if (record == kMemberReference || record == kObjectNull || record == kMemberPrimitiveTyped ||
            record == kObjectNullMultiple256 || record == kObjectNullMultiple)
          Fail(at, "a value record (type " + std::to_string(record) + ") outside any object");
        if (!IsObjectRecord(record)) Fail(at, UnexpectedRecord(record));
        ReadObject(record, at);
        continue;
      }
      // Valid only until the next push, which may move the stack's storage. ReadMember and
      // ReadElement must be done with it before they read a child object.
      Frame& f = stack_.back();
      // A finished object stays until its children are done, since they lie above it. The end
      // record is accepted only with an empty stack, so a stream cannot close while an object
      // lacks members.
      if (f.slot == f.length) {
        stack_.pop_back();
        continue;
      }
      if (!f.isArray) ReadMember(f);
      else ReadElement(f);
    }
    // Has to wait until the whole stream is read: a reference may come before the object it names,
    // as it does in the runtime's own layout.
    CheckReferences();
    return Build();
  }

 private:
  // ---- input ----
  [[noreturn]] void Fail(size_t at, const std::string& what) {
    throw Failure{"offset " + std::to_string(at) + ": " + what};
  }
  // For faults found while building, which concern an object rather than a place in the stream, so
  // there is no offset to give.
  [[noreturn]] void FailEnd(const std::string& what) { throw Failure{what}; }
  size_t Offset() const { return static_cast<size_t>(p_ - begin_); }
  size_t Left() const { return static_cast<size_t>(end_ - p_); }
  // The bounds check that goes before the cursor moves. It compares with the bytes left instead of
  // adding to the pointer, so a huge `n` cannot wrap around.
  void Need(size_t n) {
    if (Left() < n)
      Fail(Offset(),
           "the stream ends early (" + std::to_string(n) + " bytes needed, " + std::to_string(Left()) + " left)");
  }
  uint8_t U8() {
    Need(1);
    return *p_++;
  }
  int32_t I32() {
    Need(4);
    uint32_t v = static_cast<uint32_t>(p_[0]) | static_cast<uint32_t>(p_[1]) << 8 | static_cast<uint32_t>(p_[2]) << 16 |
                 static_cast<uint32_t>(p_[3]) << 24;
    p_ += 4;
    return static_cast<int32_t>(v);
  }
  // Returns a view into the input, not a copy. The length comes in groups of seven bits, lowest
  // first: 0xAC 0x02 means 44 + (2 << 7) = 300 bytes.
  std::string_view Str() {
    size_t at = Offset();
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      uint8_t b = U8();
      // Four bytes give 28 bits, so the fifth may add three. The mask also catches its
      // continuation bit, which bounds the loop at five bytes.
      if (i == 4 && (b & 0xf8)) Fail(at, "string length does not fit 31 bits");
      length |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) break;
    }
    Need(length);
    std::string_view s(reinterpret_cast<const char*>(p_), length);
    // The cursor still stands at the first byte of the text, so adding `bad` gives the exact place
    // of the fault.
    if (size_t bad = FirstBadUtf8(s); bad != std::string_view::npos)
      Fail(Offset() + bad, "a string that is not UTF-8 (the runtime refuses the whole stream)");
    p_ += length;
    return s;
  }
  /// A count of items of at least `minBytes` each, checked against what is left.
  int32_t Count(const char* what, size_t minBytes) {
    size_t at = Offset();
    int32_t n = I32();
    if (n < 0) Fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
    // The callers pass 0 for `minBytes`, so for them only the sign is tested here. An object array
    // may be longer than the bytes left, since one record can stand for a long run of nulls; a
    // number array has its bytes checked in DefineIntArray.
    if (static_cast<uint64_t>(n) * minBytes > Left())
      Fail(at, std::string(what) + " " + std::to_string(n) + " exceeds the " + std::to_string(Left()) + " bytes left");
    return n;
  }

  // ---- ids ----
  int32_t* Slot(int32_t id, bool create) {
    // Finds the cell that maps an id to an index in objects_, with -1 for an id not yet defined.
    // Zero, negative and large ids go to the map. The pointer lasts only until the next cell is
    // created.
    if (id > 0 && static_cast<size_t>(id) < denseLimit_) {
      size_t i = static_cast<size_t>(id);
      if (i >= dense_.size()) {
        if (!create) return nullptr;
        // Grows by doubling, but not past the limit, so the table stays about as large as the
        // input. With 16 cells, id 20 asks for max(21, 32) = 32 cells.
        dense_.resize(std::min(std::max(i + 1, dense_.size() * 2), denseLimit_), -1);
      }
      return &dense_[i];
    }
    // A lookup must not insert, or references to unknown ids would fill the map.
    if (!create) {
      auto it = sparse_.find(id);
      return it == sparse_.end() ? nullptr : &it->second;
    }
    return &sparse_.try_emplace(id, -1).first->second;
  }
  // Null for an id that is not defined so far. The pointer goes stale as soon as another object is
  // added; during the build step none are, so it can be kept there.
  const Obj* Find(int32_t id) {
    int32_t* s = Slot(id, false);
    return s && *s >= 0 ? &objects_[static_cast<size_t>(*s)] : nullptr;
  }
  // The one place where objects are added, so ids stay unique. Returns the index, which stays good
  // while objects_ grows, unlike a pointer.
  uint32_t Define(int32_t id, size_t at, Obj obj) {
    int32_t* s = Slot(id, true);
    if (*s >= 0) Fail(at, "object id " + std::to_string(id) + " is used twice");
    *s = static_cast<int32_t>(objects_.size());
    obj.id = id;
    objects_.push_back(obj);
    return static_cast<uint32_t>(objects_.size() - 1);
  }

  // ---- records ----
  void ReadHeader() {
    if (U8() != kSerializedStreamHeader) Fail(0, "not a serialization stream (no header record)");
    rootId_ = I32();
    I32();  // header id
    int32_t major = I32(), minor = I32();
    // Offset 9 is where the major version starts: one byte of record type, then four each for the
    // root id and the header id.
    if (major != 1 || minor != 0)
      Fail(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
  }

  // A library record may stand between top-level records or just before a member or element.
  // Library ids have a set of their own, so one equal to an object id is no clash.
  void ReadLibrary() {
    size_t at = Offset();
    int32_t id = I32();
    Str();  // any library may hold the classes; they are known by name
    if (!libraries_.insert(id).second) Fail(at, "library id " + std::to_string(id) + " is defined twice");
  }
  void CheckLibrary(size_t at, int32_t id) {
    if (!libraries_.count(id)) Fail(at, "library " + std::to_string(id) + " is not defined before its use");
  }

  // The first test covers the codes 1 to 7 and so relies on the numeric order of the Record enum.
  static bool IsObjectRecord(uint8_t r) {
    return (r >= kClassWithId && r <= kBinaryArray) || r == kArraySinglePrimitive || r == kArraySingleObject ||
           r == kArraySingleString;
  }

  /// Reads a record that defines an object; returns its id. Objects with members or elements
  /// get a frame, which the main loop fills.
  int32_t ReadObject(uint8_t record, size_t at) {
    // `at` is the offset of the record's type byte, already consumed, and serves for messages. A
    // class is only announced here: its members are read by later turns of the main loop, after
    // this has returned.
    switch (record) {
      case kClassWithId: {
        int32_t id = I32();
        size_t metaAt = Offset();
        int32_t metaId = I32();
        const Obj* meta = Find(metaId);
        // Any class object defined earlier will do, including one that took its own metadata from
        // another, because class and typing are handed on.
        if (!meta || meta->kind != ObjKind::Class)
          Fail(metaAt, "metadata of object " + std::to_string(metaId) + " is not defined before its use");
        // Both fields are passed by value. Adding the new object may move objects_ and leave
        // `meta` dangling, so it must not be used after this call.
        DefineClass(id, at, meta->cls, meta->typed);
        return id;
      }
      case kSystemClassWithMembers:
      case kClassWithMembers:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes: return ReadClass(record, at);
      case kBinaryObjectString: {
        int32_t id = I32();
        std::string_view s = Str();
        Obj obj{};
        obj.kind = ObjKind::String;
        obj.length = static_cast<int32_t>(s.size());
        // Turns the view back into an offset from the start of the input, the form in which Obj
        // refers to raw bytes.
        obj.data = static_cast<size_t>(reinterpret_cast<const uint8_t*>(s.data()) - begin_);
        Define(id, at, obj);
        return id;
      }
      case kArraySinglePrimitive: {
        int32_t id = I32();
        int32_t length = Count("array length", 0);
        size_t typeAt = Offset();
        uint8_t type = U8();
        if (type != kInt32) Fail(typeAt, "array of primitive type " + std::to_string(type) + " is not in the graph");
        DefineIntArray(id, at, length);
        return id;
      }
      case kArraySingleObject: {
        int32_t id = I32();
        int32_t length = Count("array length", 0);
        DefineObjectArray(id, at, length);
        return id;
      }
      case kArraySingleString: Fail(at, "array of strings is not in the graph");
      case kBinaryArray: return ReadBinaryArray(at);
    }
    Fail(at, "record type " + std::to_string(record) + " is not an object");
  }

  // The record's parts come in a fixed order: id, name, member count, member names, then the types
  // and the library id if this kind of record has them. The object is defined last, once its
  // description has passed.
  int32_t ReadClass(uint8_t record, size_t at) {
    const bool typed = record == kSystemClassWithMembersAndTypes || record == kClassWithMembersAndTypes;
    const bool hasLibrary = record == kClassWithMembers || record == kClassWithMembersAndTypes;
    int32_t id = I32();
    size_t nameAt = Offset();
    std::string_view name = Str();
    Known cls = Known::GameData;
    if (!ClassFromName(name, cls)) Fail(nameAt, "unknown class '" + std::string(name) + "'");
    const ClassShape shape = ShapeOf(cls);
    size_t countAt = Offset();
    int32_t count = I32();
    if (count != static_cast<int32_t>(shape.count))
      Fail(countAt, std::string(ClassLabel(cls)) + " has " + std::to_string(count) + " members, expected " +
                        std::to_string(shape.count));
    // Names must match in order as well as in spelling, because values are stored by position and
    // no name is kept.
    for (uint32_t i = 0; i < shape.count; ++i) {
      size_t memberAt = Offset();
      std::string_view member = Str();
      if (member != shape.members[i].name)
        Fail(memberAt, std::string(ClassLabel(cls)) + ": member " + std::to_string(i) + " is '" + std::string(member) +
                           "', expected '" + std::string(shape.members[i].name) + "'");
    }
    if (typed) ReadMemberTypes(cls, shape);
    if (hasLibrary) {
      size_t libAt = Offset();
      CheckLibrary(libAt, I32());
    }
    DefineClass(id, at, cls, typed);
    return id;
  }

  // Two loops, because the format first gives the type codes of all members and only then the
  // details. For an entry that is four codes, then Boolean, Int32 and the list's name; the string
  // adds nothing to the second part.
  void ReadMemberTypes(Known cls, const ClassShape& shape) {
    // Four is the largest member count among the shapes. A class with more members needs larger
    // arrays here.
    uint8_t types[4];
    size_t typeAt[4];
    for (uint32_t i = 0; i < shape.count; ++i) {
      typeAt[i] = Offset();
      types[i] = U8();
      const BinaryType want = shape.members[i].type;
      // The list types live in the runtime's own library, but naming it as any class is as good.
      bool ok = types[i] == want || (want == kSystemClass && types[i] == kClass) ||
                (want == kClass && types[i] == kSystemClass);
      if (!ok) Fail(typeAt[i], MemberLabel(cls, i) + " has member type " + std::to_string(types[i]));
    }
    for (uint32_t i = 0; i < shape.count; ++i) {
      size_t infoAt = Offset();
      const MemberShape& m = shape.members[i];
      switch (types[i]) {
        case kPrimitive:
        case kPrimitiveArray: {
          uint8_t prim = U8();
          if (prim != m.primitive) Fail(infoAt, MemberLabel(cls, i) + " has primitive type " + std::to_string(prim));
          break;
        }
        case kSystemClass:
        case kClass: {
          std::string_view typeName = Str();
          if (!Matches(m.rule, typeName))
            Fail(infoAt, MemberLabel(cls, i) + " has type '" + std::string(typeName) + "'");
          // Follows the code found in the stream, not the one in the table: only kClass is
          // followed by a library id, and reading one after kSystemClass would shift everything
          // behind it.
          if (types[i] == kClass) {
            size_t libAt = Offset();
            CheckLibrary(libAt, I32());
          }
          break;
        }
        default: break;
      }
    }
  }

  static std::string MemberLabel(Known cls, uint32_t i) {
    return std::string(ClassLabel(cls)) + "." + std::string(ShapeOf(cls).members[i].name);
  }

  // The single length read here relies on the rank being 1, as the format gives one length per
  // dimension. A lower bound is present only in the offset form and comes before the element type.
  int32_t ReadBinaryArray(size_t at) {
    int32_t id = I32();
    size_t kindAt = Offset();
    uint8_t kind = U8();
    if (kind != kSingle && kind != kSingleOffset)
      Fail(kindAt, "array shape " + std::to_string(kind) + " is not in the graph");
    size_t rankAt = Offset();
    int32_t rank = I32();
    if (rank != 1) Fail(rankAt, "array of rank " + std::to_string(rank) + " is not in the graph");
    int32_t length = Count("array length", 0);
    if (kind == kSingleOffset) {
      size_t boundAt = Offset();
      if (I32() != 0) Fail(boundAt, "array with a lower bound other than 0 is not in the graph");
    }
    size_t typeAt = Offset();
    uint8_t type = U8();
    if (type == kPrimitive) {
      uint8_t prim = U8();
      if (prim != kInt32) Fail(typeAt, "array of primitive type " + std::to_string(prim) + " is not in the graph");
      DefineIntArray(id, at, length);
    } else if (type == kClass || type == kSystemClass) {
      std::string_view element = Str();
      if (element != kLevelProgressName) Fail(typeAt, "array of '" + std::string(element) + "' is not in the graph");
      if (type == kClass) {
        size_t libAt = Offset();
        CheckLibrary(libAt, I32());
      }
      // Arrays of kClass, kSystemClass and plain kObject end up alike. Their elements are not
      // checked against the declared type here but one by one in BuildLevels.
      DefineObjectArray(id, at, length);
    } else if (type == kObject) {
      DefineObjectArray(id, at, length);
    } else {
      Fail(typeAt, "array of element type " + std::to_string(type) + " is not in the graph");
    }
    return id;
  }

  void Push(uint32_t obj, uint32_t length, bool isArray, size_t at) {
    if (stack_.size() == kMaxDepth) Fail(at, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
    stack_.push_back(Frame{obj, 0, length, isArray});
  }

  // Reserves the object's values as one block before any child is read. Children add their blocks
  // behind it, so member `i` is found at `first + i` however deep the nesting goes.
  void DefineClass(int32_t id, size_t at, Known cls, bool typed) {
    Obj obj{};
    obj.kind = ObjKind::Class;
    obj.cls = cls;
    obj.typed = typed;
    obj.first = static_cast<uint32_t>(values_.size());
    const uint32_t count = ShapeOf(cls).count;
    values_.resize(values_.size() + count);
    Push(Define(id, at, obj), count, false, at);
  }
  void DefineObjectArray(int32_t id, size_t at, int32_t length) {
    Obj obj{};
    obj.kind = ObjKind::ObjectArray;
    obj.length = length;
    obj.first = obj.end = static_cast<uint32_t>(elems_.size());
    uint32_t index = Define(id, at, obj);
    // An empty array has no slots to wait for, so it gets no frame and its range in elems_ stays
    // empty.
    if (length > 0) Push(index, static_cast<uint32_t>(length), true, at);
  }
  void DefineIntArray(int32_t id, size_t at, int32_t length) {
    const size_t bytes = static_cast<size_t>(length) * 4;
    // Must come before the cursor moves. It also ensures that the build step can later copy from
    // this range without another check.
    Need(bytes);
    Obj obj{};
    obj.kind = ObjKind::IntArray;
    obj.length = length;
    obj.data = Offset();
    p_ += bytes;
    Define(id, at, obj);
  }

  // ---- values ----
  void ReadMember(Frame& f) {
    const uint32_t objIndex = f.obj;
    const uint32_t i = f.slot;
    const Obj& obj = objects_[objIndex];
    const MemberShape& m = ShapeOf(obj.cls).members[i];
    // An index, not a pointer: reading a child class below enlarges values_ and may move it.
    const size_t valueIndex = obj.first + i;
    // When the class record gave the types, a primitive stands as bare bytes without a record
    // type: one for a boolean, four for an integer. Without types it comes as a typed primitive
    // record, handled below.
    if (obj.typed && m.type == kPrimitive) {
      values_[valueIndex] = m.primitive == kBoolean ? Value{VKind::Bool, U8() != 0} : Value{VKind::Int32, I32()};
      ++f.slot;
      return;
    }
    for (;;) {
      size_t at = Offset();
      uint8_t record = U8();
      switch (record) {
        // A library record fills no member, so the loop goes on to the record behind it.
        case kBinaryLibrary: ReadLibrary(); continue;
        case kMemberReference: values_[valueIndex] = RefValue(); break;
        case kObjectNull: values_[valueIndex] = Value{}; break;
        case kMemberPrimitiveTyped: values_[valueIndex] = ReadTypedPrimitive(at); break;
        case kObjectNullMultiple256:
        case kObjectNullMultiple: Fail(at, "a run of nulls outside an array");
        default: {
          if (!IsObjectRecord(record)) Fail(at, UnexpectedRecord(record));
          ++f.slot;  // before the child's frame goes on the stack and moves f
          // May move stack_, objects_ and values_, so `f`, `obj` and `m` are off limits
          // afterwards. The copied index is still good.
          int32_t id = ReadObject(record, at);
          values_[valueIndex] = Value{VKind::Ref, id};
          return;
        }
      }
      ++f.slot;
      return;
    }
  }

  // Fills one slot, or several when the record is a run of nulls. Nulls leave nothing in elems_;
  // only the slot number moves on.
  void ReadElement(Frame& f) {
    for (;;) {
      size_t at = Offset();
      uint8_t record = U8();
      switch (record) {
        case kBinaryLibrary: ReadLibrary(); continue;
        case kObjectNull: ++f.slot; return;
        case kObjectNullMultiple256:
        case kObjectNullMultiple: {
          // The cast makes a negative count huge, so the single comparison below refuses it. With
          // 4 slots and 1 filled, runs of 1 to 3 fit.
          uint32_t n = record == kObjectNullMultiple256 ? U8() : static_cast<uint32_t>(I32());
          if (n == 0 || n > f.length - f.slot)
            Fail(at, "a run of " + std::to_string(static_cast<int32_t>(n)) + " nulls does not fit the array");
          f.slot += n;
          return;
        }
        case kMemberReference: AddElem(f, RefValue()); return;
        case kMemberPrimitiveTyped: AddElem(f, ReadTypedPrimitive(at)); return;
        default: {
          if (!IsObjectRecord(record)) Fail(at, UnexpectedRecord(record));
          const uint32_t owner = f.obj;
          // The slot is advanced and the owner copied before ReadObject, whose push may leave `f`
          // dangling.
          const int32_t slot = static_cast<int32_t>(f.slot++);
          const size_t elemIndex = elems_.size();
          // Stored before the child is read, so that a child array's own range starts behind this
          // element.
          elems_.push_back(Elem{owner, slot, Value{}});
          objects_[owner].end = static_cast<uint32_t>(elems_.size());
          elems_[elemIndex].value = Value{VKind::Ref, ReadObject(record, at)};
          return;
        }
      }
    }
  }

  void AddElem(Frame& f, Value v) {
    elems_.push_back(Elem{f.obj, static_cast<int32_t>(f.slot++), v});
    // Moves the end past the latest own element. Elements of nested arrays added in between fall
    // inside the range.
    objects_[f.obj].end = static_cast<uint32_t>(elems_.size());
  }

  Value RefValue() {
    size_t at = Offset();
    int32_t id = I32();
    // Kept with its offset so that CheckReferences can point at the reference itself long after it
    // was read.
    refs_.push_back({at, id});
    return Value{VKind::Ref, id};
  }

  Value ReadTypedPrimitive(size_t at) {
    uint8_t prim = U8();
    if (prim == kBoolean) return Value{VKind::Bool, U8() != 0};
    if (prim == kInt32) return Value{VKind::Int32, I32()};
    Fail(at, "primitive of type " + std::to_string(prim) + " is not in the graph");
  }

  // The end record gets here only from inside an object, since the main loop takes it at the top
  // level.
  static std::string UnexpectedRecord(uint8_t record) {
    switch (record) {
      case kMessageEnd: return "the stream ends inside an object";
      case kSerializedStreamHeader: return "a second stream header";
      case kMethodCall:
      case kMethodReturn: return "a remoting call record, not an object graph";
      default: return "unknown record type " + std::to_string(record);
    }
  }

  // Covers references the build step would not visit, such as those in slots beyond a list's size,
  // so a dangling one is an error wherever it stands.
  void CheckReferences() {
    for (auto [at, id] : refs_) {
      if (!Find(id)) Fail(at, "reference to object " + std::to_string(id) + ", which the stream never defines");
    }
  }

  // ---- build ----
  // Each step of the walk checks the class it expects; `path` holds the objects being built so
  // that a reference back into them is reported as a cycle rather than a type error.
  const Obj& Follow(const Value& v, const char* what) {
    const Obj* obj = Find(v.v);
    if (!obj) FailEnd(std::string(what) + ": object " + std::to_string(v.v) + " is not in the stream");
    // A plain scan is enough: the path holds at most five ids, from GameData down to the number
    // list of one entry.
    for (int32_t id : path_)
      if (id == v.v) FailEnd(std::string(what) + ": reference cycle through object " + std::to_string(id));
    return *obj;
  }
  const Obj& Expect(const Value& v, Known cls, const char* what) {
    const Obj& obj = Follow(v, what);
    if (obj.kind != ObjKind::Class || obj.cls != cls)
      FailEnd(std::string(what) + " (object " + std::to_string(v.v) + ") is not " + ClassLabel(cls));
    return obj;
  }
  // Null passes only where a reference is wanted, so the caller has to test for it. A boolean or
  // integer member must hold exactly its kind.
  const Value& Member(const Obj& obj, uint32_t i, VKind want, const char* what) {
    const Value& v = values_[obj.first + i];
    if (v.kind != want && !(v.kind == VKind::Null && want == VKind::Ref)) {
      FailEnd("object " + std::to_string(obj.id) + ": " + MemberLabel(obj.cls, i) + " holds the wrong kind of value" +
              (what ? std::string(" for ") + what : std::string()));
    }
    return v;
  }
  // Called before the copy it pays for. Entries may share one string or list, and each use is
  // copied in full, so the output can grow far faster than the file.
  void Spend(size_t n) {
    if (n > budget_) FailEnd("the graph shares its objects so often that it expands far beyond the file");
    budget_ -= n;
  }

  /// The list's items object and its valid size; `items` is null when the list has no array.
  int32_t ListSize(const Obj& list, const Obj*& items, ObjKind arrayKind, const char* what) {
    const Value& itemsValue = Member(list, 0, VKind::Ref, what);
    const int32_t size = Member(list, 1, VKind::Int32, what).v;
    // Called for its check alone: the modification counter must be an integer, but its value is
    // dropped.
    Member(list, 2, VKind::Int32, what);
    items = nullptr;
    if (itemsValue.kind == VKind::Ref) {
      // The list is on the path only while its items are looked up, so that an `_items` pointing
      // back to its own list is reported as a cycle.
      path_.push_back(list.id);
      items = &Follow(itemsValue, what);
      path_.pop_back();
      if (items->kind != arrayKind)
        FailEnd(std::string(what) + ": _items (object " + std::to_string(itemsValue.v) + ") is not the right array");
    }
    const int32_t length = items ? items->length : 0;
    // Without an array the length is 0, so only a size of 0 passes. Slots beyond the size are
    // spare capacity and are ignored later.
    if (size < 0 || size > length)
      FailEnd(std::string(what) + ": _size " + std::to_string(size) + " does not fit _items of " +
              std::to_string(length));
    return size;
  }

  // A null list gives nullopt and an empty one an empty vector, so the two stay distinct in the
  // result.
  std::optional<std::vector<int32_t>> BuildIntList(const Value& v, const char* what) {
    if (v.kind == VKind::Null) return std::nullopt;
    const Obj& list = Expect(v, Known::IntList, what);
    const Obj* items;
    const int32_t size = ListSize(list, items, ObjKind::IntArray, what);
    // A list without an array holds nothing (its size was checked against none).
    if (!items) return std::vector<int32_t>{};
    Spend(static_cast<size_t>(size) * 4);
    std::vector<int32_t> out(static_cast<size_t>(size));
    // The raw bytes may start at any offset, aligned or not, hence the memcpy or the assembly byte
    // by byte instead of a cast.
    const uint8_t* raw = begin_ + items->data;
    if constexpr (std::endian::native == std::endian::little) {
      // An empty vector may give a null pointer, which memcpy must not be handed even for zero
      // bytes.
      if (size > 0) std::memcpy(out.data(), raw, static_cast<size_t>(size) * 4);
    } else {
      for (size_t i = 0; i < out.size(); ++i, raw += 4)
        out[i] = static_cast<int32_t>(raw[0] | raw[1] << 8 | raw[2] << 16 | static_cast<uint32_t>(raw[3]) << 24);
    }
    return out;
  }

  // Member numbers 0 to 3 follow kLevelProgressShape. A null id leaves the string unset instead of
  // making it empty.
  GameData::LevelProgress BuildLevel(const Obj& obj) {
    GameData::LevelProgress level;
    const Value& id = Member(obj, 0, VKind::Ref, "id");
    if (id.kind == VKind::Ref) {
      const Obj& s = Follow(id, "id");
      if (s.kind != ObjKind::String)
        FailEnd("object " + std::to_string(obj.id) + ": id (object " + std::to_string(id.v) + ") is not a string");
      Spend(static_cast<size_t>(s.length));
      level.id.emplace(reinterpret_cast<const char*>(begin_ + s.data), static_cast<size_t>(s.length));
    }
    level.wasCompleted = Member(obj, 1, VKind::Bool, "wasCompleted").v != 0;
    level.objectivesCount = Member(obj, 2, VKind::Int32, "objectivesCount").v;
    // Puts the entry on the path while its list is built, so a list leading back to it counts as a
    // cycle.
    path_.push_back(obj.id);
    level.itemObjective = BuildIntList(Member(obj, 3, VKind::Ref, "itemObjective"), "itemObjective");
    path_.pop_back();
    return level;
  }

  std::optional<std::vector<GameData::LevelProgress>> BuildLevels(const Value& v) {
    if (v.kind == VKind::Null) return std::nullopt;
    const Obj& list = Expect(v, Known::LevelList, "allLevelData");
    const Obj* items;
    const int32_t size = ListSize(list, items, ObjKind::ObjectArray, "allLevelData");
    std::vector<GameData::LevelProgress> levels;
    if (!items) return levels;
    path_.push_back(list.id);
    path_.push_back(items->id);
    // The distance from the start of objects_ is the array's index, the form in which elements
    // name their owner.
    const uint32_t owner = static_cast<uint32_t>(items - objects_.data());
    for (uint32_t e = items->first; e < items->end; ++e) {
      const Elem& elem = elems_[e];
      if (elem.owner != owner) continue;  // an element of an array nested inside this one
      // An array's own elements are stored in ascending slot order, so the first one beyond the
      // size ends the search. In an array of 4 with size 3, slot 3 is spare.
      if (elem.slot >= size) break;
      // A null entry carries no progress; dropping it keeps the rest readable.
      if (elem.value.kind == VKind::Null) continue;
      if (elem.value.kind != VKind::Ref)
        FailEnd("allLevelData: entry " + std::to_string(elem.slot) + " is a primitive, not GameData+LevelProgress");
      Spend(16);
      if (levels.empty()) levels.reserve(static_cast<size_t>(size));
      levels.push_back(BuildLevel(Expect(elem.value, Known::LevelProgress, "allLevelData entry")));
    }
    path_.pop_back();
    path_.pop_back();
    return levels;
  }

  // Starts from the object the header names as root, wherever it stands in the stream. Objects
  // that cannot be reached from there have been parsed but do not show up in the result.
  GameData Build() {
    const Obj* root = Find(rootId_);
    if (!root) FailEnd("the root object " + std::to_string(rootId_) + " is not in the stream");
    if (root->kind != ObjKind::Class || root->cls != Known::GameData)
      FailEnd(std::string("the root object is ") +
              (root->kind == ObjKind::Class ? ClassLabel(root->cls) : "not a class") + ", not GameData");
    // Output bytes allowed: an unshared graph needs about twice its file; sharing may add more.
    budget_ = static_cast<size_t>(end_ - begin_) * 16 + 65536;
    GameData data;
    path_.push_back(root->id);
    data.allLevelData = BuildLevels(Member(*root, 0, VKind::Ref, "allLevelData"));
    path_.pop_back();
    return data;
  }

  const uint8_t* begin_;
  const uint8_t* p_;
  const uint8_t* end_;
  int32_t rootId_ = 0;
  size_t denseLimit_;
  // Index in objects_ by object id, -1 where none is defined. Ids of denseLimit_ and above are in
  // sparse_ instead.
  std::vector<int32_t> dense_;
  std::unordered_map<int32_t, int32_t> sparse_;
  std::unordered_set<int32_t> libraries_;
  std::vector<Obj> objects_;
  // One block per class object, in the order the objects were defined.
  std::vector<Value> values_;
  std::vector<Elem> elems_;
  std::vector<std::pair<size_t, int32_t>> refs_;  // where each reference is, and to what
  std::vector<Frame> stack_;
  // Ids, not indexes, of the objects now being built. Each push in the build step has its pop,
  // except when a failure ends the whole parse.
  std::vector<int32_t> path_;
  size_t budget_ = 0;
};

}  // namespace

namespace detail {
// `out` is assigned only after Run has returned, so a failure leaves it as it was. The parser is
// created inside the try because its first reservations can already run out of memory.
bool DecodeGeneral(const uint8_t* bytes, size_t size, GameData& out, std::string* error) {
  try {
    Parser parser(bytes, size);
    out = parser.Run();
    return true;
  } catch (const Failure& f) {
    if (error) *error = f.message;
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory";
  }
  return false;
}
}  // namespace detail

// The general reader runs only when the quick one has returned false, and it starts over from the
// first byte. `error` is not written on success, so an old message in it stays.
bool Decode(const uint8_t* bytes, size_t size, GameData& out, std::string* error) {
  // Streams as the runtime (and this writer) lay them out take the quick road; anything else,
  // including every damaged stream, goes the general way, which also explains the failure.
  return detail::DecodeCanonical(bytes, size, out) || detail::DecodeGeneral(bytes, size, out, error);
}

}  // namespace nrbf
