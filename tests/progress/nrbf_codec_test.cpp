// The progress file's codec: the writer against the runtime's own bytes, the reader against every
// form the format allows, and against broken and hostile input.
#include <gtest/gtest.h>

#include <filesystem>

#include "Scripts/Managers/Nrbf.h"
#include "tests/progress/ProgressTestSupport.h"

using namespace progress_test;

namespace {

const std::string kData = std::string(PEEKFIND_TEST_DATA) + "/progress/";

// A record no test input contains, placed in the output before a read that must fail. An empty
// GameData would not do: it could not tell an untouched record from one that was cleared.
GameData Sentinel() {
  GameData g;
  g.allLevelData->push_back(Level("sentinel", true, 1, std::vector<int32_t>{9}));
  return g;
}

}  // namespace

TEST(NrbfWriter, MatchesTheRuntimeFormatterByteForByte) {
  // The expected bytes are committed files, so the writer is held to the runtime's layout even
  // where Mono is not installed.
  EXPECT_EQ(nrbf::Encode(SampleGraph()), ReadBinaryFile(kData + "sample-mono.dat"));
  EXPECT_EQ(nrbf::Encode(GameData{}), ReadBinaryFile(kData + "empty-mono.dat"));
}

TEST(NrbfCodec, RoundTripsEveryShapeOfGraph) {
  GameData nullList;
  // A record with no list at all, which must stay distinct from a fresh GameData, whose list
  // exists and is empty.
  nullList.allLevelData.reset();
  GameData manyEmpty;  // empty lists share one array in the stream
  for (int i = 0; i < 3; ++i)
    manyEmpty.allLevelData->push_back(Level("E" + std::to_string(i), false, 2, std::vector<int32_t>{}));
  GameData unicode;
  // The id mixes one-, two- and four-byte UTF-8 sequences, so its byte length differs from its
  // character count. The two items are the ends of the int32 range.
  unicode.allLevelData->push_back(Level("Zoë_1_Wörter_🙂", false, 4, std::vector<int32_t>{INT32_MIN, INT32_MAX}));
  GameData longId;  // a length prefix of three bytes
  // The prefix carries seven bits per byte, so two bytes reach 16383 and 20000 needs three: a0 9c
  // 01.
  longId.allLevelData->push_back(Level(std::string(20000, 'x'), true, 1, std::vector<int32_t>{0}));
  const struct {
    const char* name;
    GameData data;
  } cases[] = {{"fresh", GameData{}},
               {"sample", SampleGraph()},
               {"null list", nullList},
               {"shared empty arrays", manyEmpty},
               {"unicode", unicode},
               {"long id", longId},
               {"256+ nulls", LargeGraph(300)},
               {"one null", LargeGraph(3)},
               {"full capacity", LargeGraph(8)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = nrbf::Encode(c.data);
    GameData back, general;
    std::string error;
    ASSERT_TRUE(nrbf::Decode(bytes, back, &error)) << error;
    EXPECT_EQ(back, c.data);
    // Both roads of the reader must agree on what the writer wrote.
    ASSERT_TRUE(nrbf::detail::DecodeCanonical(bytes.data(), bytes.size(), back));
    // Called directly because success through Decode does not tell which of the two readers
    // produced the record.
    ASSERT_TRUE(nrbf::detail::DecodeGeneral(bytes.data(), bytes.size(), general, &error)) << error;
    EXPECT_EQ(general, c.data);
  }
}

TEST(NrbfReader, AcceptsEveryRecordFormTheFormatAllows) {
  GameData data = SampleGraph();
  data.allLevelData->push_back(Level("Anna_1_Classic", false, 2, std::vector<int32_t>{7}));  // a repeated id string
  Style runtime{"runtime"};
  // Anchors the styled writer. Once its default equals Encode's output, a style below departs from
  // the runtime's layout only by the fields it sets.
  ASSERT_EQ(WriteStyled(data, runtime), nrbf::Encode(data)) << "the styled writer's default is the runtime's layout";

  std::vector<Style> styles;
  // Starts from the default layout and lets the callback change just the fields under test; the
  // name labels the trace on failure.
  auto add = [&](const char* name, auto change) {
    Style s{name};
    change(s);
    styles.push_back(s);
  };
  add("objects inline", [](Style& s) { s.inlineObjects = true; });
  add("no member types", [](Style& s) { s.untyped = true; });
  add("no metadata reuse", [](Style& s) { s.reuseMetadata = false; });
  add("strings by reference", [](Style& s) { s.sharedStrings = true; });
  add("array of objects", [](Style& s) { s.objectArray = true; });
  add("general int arrays", [](Style& s) { s.binaryIntArrays = true; });
  add("single nulls", [](Style& s) {
    s.nulls = Style::Nulls::Singles;
    s.extraCapacity = 3;
  });
  add("long null runs", [](Style& s) {
    s.nulls = Style::Nulls::Long;
    s.extraCapacity = 300;
  });
  add("items longer than size", [](Style& s) { s.extraCapacity = 70; });
  add("any library name",
      [](Style& s) { s.library = "Game, Version=9.9.9.9, Culture=fr-FR, PublicKeyToken=0123456789abcdef"; });
  add("library declared where first needed", [](Style& s) {
    s.librariesLate = true;
    s.inlineObjects = true;
  });
  // Starting at 1000000 with a step of 7919, the ids run 1000000, 1007919, 1015838 and so on. A
  // reader may not expect them to start at 1 or to be dense enough to index an array.
  add("sparse ids", [](Style& s) {
    s.firstId = 1000000;
    s.idStep = 7919;
    s.libraryId = 5;
  });
  // Ids here run -1, -4, -7: the sign carries no meaning, so a reader must not use negative
  // numbers as its own marker for "no object".
  add("negative ids", [](Style& s) {
    s.firstId = -1;
    s.idStep = -3;
  });
  // Forms that read well alone can still clash, for example a library declared late inside objects
  // that are themselves nested, so this style combines most of them.
  add("everything at once", [](Style& s) {
    s.inlineObjects = s.untyped = s.sharedStrings = s.objectArray = s.binaryIntArrays = s.librariesLate = true;
    s.reuseMetadata = false;
    s.nulls = Style::Nulls::Singles;
    s.extraCapacity = 2;
    s.firstId = 40;
  });
  for (const Style& style : styles) {
    SCOPED_TRACE(style.name);
    std::vector<uint8_t> bytes = WriteStyled(data, style);
    GameData back;
    std::string error;
    ASSERT_TRUE(nrbf::Decode(bytes, back, &error)) << error;
    // The same graph is expected for all styles: the layout of the stream must leave no trace in
    // the record.
    EXPECT_EQ(back, data);
  }
}

TEST(NrbfReader, ReadsTheRuntimesSharedReferences) {
  // Three entries share one string and one list; the fourth slot is the first entry again.
  GameData data;
  std::string error;
  ASSERT_TRUE(nrbf::ReadFile(kData + "shared-mono.dat", data, &error)) << error;
  ASSERT_EQ(data.allLevelData->size(), 4u);
  // Entries are compared by value, so a shared string or list that was filled in for its first
  // user only would show up as a differing entry.
  for (const auto& level : *data.allLevelData)
    EXPECT_EQ(level, Level("Shared_1_Classic", false, 5, std::vector<int32_t>{2, 0}));
}

TEST(NrbfReader, TakesOnlySizeEntriesAndDropsNullEntries) {
  Bytes b;
  b.header().library(2);
  // Object 1, the root. Its single member is declared as a system class by name, and its value is
  // a reference to object 3, which comes later in the stream.
  b.u8(5)
      .i32(1)
      .str("GameData")
      .i32(1)
      .str("allLevelData")
      .u8(3)
      .str("System.Collections.Generic.List`1[[GameData+LevelProgress, X]]")
      .i32(2)
      .ref(3);
  // Object 3, the list: _items refers to array 4, _size is 2 and _version is 17. The array below
  // has three slots, so the last one lies outside the list.
  b.u8(4)
      .i32(3)
      .str("System.Collections.Generic.List`1[[GameData+LevelProgress, X]]")
      .i32(3)
      .str("_items")
      .str("_size")
      .str("_version")
      .u8(4)
      .u8(0)
      .u8(0)
      .str("GameData+LevelProgress[]")
      .i32(2)
      .u8(8)
      .u8(8)
      .ref(4)
      .i32(2)
      .i32(17);
  // Slot 0 is null, slot 1 an entry, slot 2 lies beyond _size and is ignored whatever it holds.
  b.u8(16).i32(4).i32(3).null().ref(5).ref(5);
  // This record form names the members but leaves out their types, so the values that follow have
  // to say for themselves what they are.
  b.u8(3)
      .i32(5)
      .str("GameData+LevelProgress")
      .i32(4)
      .str("id")
      .str("wasCompleted")
      .str("objectivesCount")
      .str("itemObjective")
      .i32(2);
  // The entry's values in member order: string object 6 holding "L", a typed boolean 1, a typed
  // int32 of 3, and a reference to list 7. A primitive here is an 8, then its type byte, then the
  // value.
  b.u8(6).i32(6).str("L").u8(8).u8(1).u8(1).u8(8).u8(8).i32(3).ref(7);
  // List 7 also comes without member types. It is a system class, so no library id follows the
  // names; _items refers to array 8, and _size and _version are both 1.
  b.u8(2)
      .i32(7)
      .str("System.Collections.Generic.List`1[[System.Int32]]")
      .i32(3)
      .str("_items")
      .str("_size")
      .str("_version")
      .ref(8)
      .u8(8)
      .u8(8)
      .i32(1)
      .u8(8)
      .u8(8)
      .i32(1);
  // Six numbers, 4 to 9, stand in the array, but the list's _size of 1 keeps only the 4.
  b.u8(15).i32(8).i32(6).u8(8).i32(4).i32(5).i32(6).i32(7).i32(8).i32(9);
  b.end();
  GameData data;
  std::string error;
  ASSERT_TRUE(nrbf::Decode(b.b, data, &error)) << error;
  // _size counts two slots; the null one is dropped and one entry is left.
  ASSERT_EQ(data.allLevelData->size(), 1u);
  EXPECT_EQ((*data.allLevelData)[0], Level("L", true, 3, std::vector<int32_t>{4}));
}

TEST(NrbfReader, ReadsAnItemListWithoutItsArrayAsEmpty) {
  // One level whose itemObjective list has a null _items and a _size of 0.
  Bytes b;
  b.header().library(2);
  b.u8(5)
      .i32(1)
      .str("GameData")
      .i32(1)
      .str("allLevelData")
      .u8(3)
      .str("System.Collections.Generic.List`1[[GameData+LevelProgress, X]]")
      .i32(2)
      .ref(3);
  // Object 3 is a list of one entry, and array 4 has exactly one slot, so nothing about the outer
  // list is unusual.
  b.u8(4)
      .i32(3)
      .str("System.Collections.Generic.List`1[[GameData+LevelProgress, X]]")
      .i32(3)
      .str("_items")
      .str("_size")
      .str("_version")
      .u8(4)
      .u8(0)
      .u8(0)
      .str("GameData+LevelProgress[]")
      .i32(2)
      .u8(8)
      .u8(8)
      .ref(4)
      .i32(1)
      .i32(1);
  b.u8(16).i32(4).i32(1).ref(5);
  b.u8(3)
      .i32(5)
      .str("GameData+LevelProgress")
      .i32(4)
      .str("id")
      .str("wasCompleted")
      .str("objectivesCount")
      .str("itemObjective")
      .i32(2);
  b.u8(6).i32(6).str("L").u8(8).u8(1).u8(1).u8(8).u8(8).i32(3).ref(7);
  // The item list exists as object 7, but its _items is null where a reference would stand, and
  // _size is 0, so the two do not contradict each other.
  b.u8(2)
      .i32(7)
      .str("System.Collections.Generic.List`1[[System.Int32]]")
      .i32(3)
      .str("_items")
      .str("_size")
      .str("_version")
      .null()
      .u8(8)
      .u8(8)
      .i32(0)
      .u8(8)
      .u8(8)
      .i32(0);
  b.end();
  GameData data;
  std::string error;
  ASSERT_TRUE(nrbf::Decode(b.b, data, &error)) << error;
  ASSERT_EQ(data.allLevelData->size(), 1u);
  // The items must come back as an empty list. A missing list would be a different value and would
  // fail this comparison.
  EXPECT_EQ((*data.allLevelData)[0], Level("L", true, 3, std::vector<int32_t>{}));
}

namespace {

// A valid stream up to the entries' array, for cases that break what follows.
Bytes ListPrefix(int32_t size, int32_t arrayId = 4) {
  // Writes the header, library 2, root object 1 and the list as object 3, then stops; the caller
  // adds the array and, if the case needs it, the end record. The size goes in unchecked. An
  // arrayId of 3 makes the list refer to itself, and 99 names an object that is not defined.
  Bytes b;
  b.header().library(2);
  b.u8(5)
      .i32(1)
      .str("GameData")
      .i32(1)
      .str("allLevelData")
      .u8(3)
      .str("System.Collections.Generic.List`1[[GameData+LevelProgress]]")
      .i32(2)
      .ref(3);
  b.u8(4)
      .i32(3)
      .str("System.Collections.Generic.List`1[[GameData+LevelProgress]]")
      .i32(3)
      .str("_items")
      .str("_size")
      .str("_version")
      .u8(4)
      .u8(0)
      .u8(0)
      .str("GameData+LevelProgress[]")
      .i32(2)
      .u8(8)
      .u8(8)
      .ref(arrayId)
      .i32(size)
      .i32(0);
  return b;
}

// Writes the root's class record and stops just before the member's value, which the caller
// supplies. Type 3 needs a class name in the header, so it is added for that type alone; with type
// 1 the library id follows directly.
Bytes GameDataHeader(const std::string& member = "allLevelData", uint8_t type = 3) {
  Bytes b;
  b.header().library(2).u8(5).i32(1).str("GameData").i32(1).str(member).u8(type);
  if (type == 3) b.str("System.Collections.Generic.List`1[[GameData+LevelProgress]]");
  return b.i32(2);
}

}  // namespace

TEST(NrbfReader, RejectsMalformedAndHostileStreamsWithAClearMessage) {
  std::vector<uint8_t> valid = nrbf::Encode(SampleGraph());
  // Overwrites bytes in place and keeps the length, so the range must lie within the valid stream.
  // The header is one tag byte, then four int32 fields; offset 9 is where the major version
  // starts.
  auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> v = valid;
    std::copy(bytes.begin(), bytes.end(), v.begin() + static_cast<std::ptrdiff_t>(at));
    return v;
  };
  Bytes deep = GameDataHeader();
  // Record 1 reuses the metadata of object 1, so each object here is another GameData standing as
  // the member of the one before. Forty levels pass the limit of 32, and the depth error must come
  // before the stream runs out.
  for (int i = 0; i < 40; ++i)  // GameData objects inline in each other
    deep.u8(1).i32(10 + i).i32(1);
  // The references take 5 bytes each, about 1 MB in all. Copying 4096 ints for each of 200000
  // entries would need about 3.3 GB, so the reader has to weigh the expanded size and not just the
  // file's.
  Bytes bomb = ListPrefix(200000);  // one entry with a large list, referenced 200000 times
  bomb.u8(16).i32(4).i32(200000);
  for (int i = 0; i < 200000; ++i) bomb.ref(5);
  // Entry 5, the one all the slots refer to. It has a null id and refers to the large list 6.
  bomb.u8(3)
      .i32(5)
      .str("GameData+LevelProgress")
      .i32(4)
      .str("id")
      .str("wasCompleted")
      .str("objectivesCount")
      .str("itemObjective")
      .i32(2)
      .null()
      .u8(8)
      .u8(1)
      .u8(0)
      .u8(8)
      .u8(8)
      .i32(1)
      .ref(6);
  // _size equals the array's full length of 4096, so a copy of this entry would carry all of the
  // ints.
  bomb.u8(2)
      .i32(6)
      .str("System.Collections.Generic.List`1[[System.Int32]]")
      .i32(3)
      .str("_items")
      .str("_size")
      .str("_version")
      .ref(7)
      .u8(8)
      .u8(8)
      .i32(4096)
      .u8(8)
      .u8(8)
      .i32(0);
  bomb.u8(15).i32(7).i32(4096).u8(8).raw(std::vector<uint8_t>(size_t{4096} * 4, 0)).end();

  // Each case names a fragment of the message it expects, so a stream refused for some other
  // reason still fails the test. Many streams stop right after the broken field: the error must be
  // raised there, not when the input runs out. The huge int array is the opposite case: it
  // declares 0x7fffffff elements, over 8 GB, with no data behind them, and must report the early
  // end.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"empty", {}, "ends early"},
      {"not a stream", {'P', 'K', 3, 4}, "no header record"},
      {"future version", patched(9, {2, 0, 0, 0}), "version 2.0"},
      {"unknown class", Bytes().header().library(2).u8(5).i32(1).str("System.Diagnostics.Process").i32(0).i32(2).b,
       "unknown class 'System.Diagnostics.Process'"},
      {"renamed member", GameDataHeader("allLevelDatum").null().end().b, "member 0 is 'allLevelDatum'"},
      {"member type", GameDataHeader("allLevelData", 1).null().end().b, "allLevelData has member type 1"},
      {"member class",
       Bytes()
           .header()
           .library(2)
           .u8(5)
           .i32(1)
           .str("GameData")
           .i32(1)
           .str("allLevelData")
           .u8(3)
           .str("System.Collections.Generic.List`1[[System.String]]")
           .i32(2)
           .b,
       "has type 'System.Collections.Generic.List`1[[System.String]]'"},
      {"extra member", Bytes().header().library(2).u8(5).i32(1).str("GameData").i32(2).b, "has 2 members, expected 1"},
      {"undefined library",
       Bytes()
           .header()
           .u8(5)
           .i32(1)
           .str("GameData")
           .i32(1)
           .str("allLevelData")
           .u8(3)
           .str("System.Collections.Generic.List`1[[GameData+LevelProgress]]")
           .i32(9)
           .b,
       "library 9 is not defined"},
      {"duplicate id", ListPrefix(0, 3).u8(16).i32(3).i32(0).end().b, "object id 3 is used twice"},
      {"unresolved reference", ListPrefix(0, 99).end().b, "reference to object 99"},
      {"cycle", ListPrefix(0, 3).end().b, "reference cycle"},
      {"size beyond items", ListPrefix(5).u8(16).i32(4).i32(2).null().null().end().b,
       "_size 5 does not fit _items of 2"},
      {"negative size", ListPrefix(-1).u8(16).i32(4).i32(0).end().b, "_size -1"},
      {"huge int array", ListPrefix(0).u8(15).i32(4).i32(0x7fffffff).u8(8).b, "ends early"},
      {"negative length", ListPrefix(0).u8(16).i32(4).i32(-5).b, "array length is negative"},
      {"null run too long", ListPrefix(0).u8(16).i32(4).i32(3).u8(14).i32(0x7fffffff).b, "does not fit the array"},
      {"array of doubles", ListPrefix(0).u8(15).i32(4).i32(1).u8(6).b, "primitive type 6"},
      {"wrong root",
       [&] {
         // Byte 1 is the low byte of the header's root id. Setting it to 3 names the list as the
         // root instead of the GameData object.
         auto v = valid;
         v[1] = 3;
         return v;
       }(),
       "root object is the list of GameData+LevelProgress"},
      {"id not a string",
       [&] {
         // The id refers to object 9, which does exist but is an empty int array, so the reference
         // resolves and only the kind is wrong.
         Bytes b = ListPrefix(1).u8(16).i32(4).i32(1).ref(5);
         b.u8(3)
             .i32(5)
             .str("GameData+LevelProgress")
             .i32(4)
             .str("id")
             .str("wasCompleted")
             .str("objectivesCount")
             .str("itemObjective")
             .i32(2)
             .ref(9)
             .u8(8)
             .u8(1)
             .u8(0)
             .u8(8)
             .u8(8)
             .i32(1)
             .null();
         // The array follows the entry that refers to it, so its kind is unknown when the id's
         // reference is read and has to be checked later.
         b.u8(15).i32(9).i32(0).u8(8).end();
         return b.b;
       }(),
       "is not a string"},
      {"nesting", deep.b, "nested more than 32 deep"},
      {"undefined metadata", Bytes().header().u8(1).i32(1).i32(42).b, "metadata of object 42"},
      {"overlong length prefix", Bytes().header().u8(6).i32(1).raw({0xff, 0xff, 0xff, 0xff, 0x7f}).b,
       "does not fit 31 bits"},
      {"end inside an object", GameDataHeader().end().b, "ends inside an object"},
      {"remoting call", GameDataHeader().u8(21).b, "remoting call"},
      {"stray value", Bytes().header().ref(1).b, "outside any object"},
      {"expansion", bomb.b, "expands far beyond the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh sentinel per case, so a record damaged by one case cannot affect the next.
    GameData out = Sentinel();
    std::string error;
    EXPECT_FALSE(nrbf::Decode(c.bytes.data(), c.bytes.size(), out, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << "message: " << error;
    EXPECT_EQ(out, Sentinel()) << "a failed read must leave the record alone";
  }
}

// A stream the runtime cannot read is no progress file: the game must not take it, and write it
// back for the runtime to choke on. Its verdicts (checked against Mono in mono_test) are ours.
TEST(NrbfReader, TakesExactlyTheStringsTheRuntimeDecodes) {
  for (const Utf8Case& c : Utf8Cases()) {
    SCOPED_TRACE(c.name);
    GameData data;
    data.allLevelData->push_back(Level(c.bytes + "_1_Classic", true, 3, std::vector<int32_t>{2, 0, 1}));
    // Here the case's bytes stand in a level id, a value that ends up in the record.
    const std::vector<uint8_t> id = nrbf::Encode(data);
    // The same bytes in a library name: any library may hold the classes, but it must decode.
    const std::vector<uint8_t> library = WriteStyled(SampleGraph(),
                                                     Style{.library = "Lib" + c.bytes + ", Version=1.0.0.0"});
    // Both streams go through Decode and the general reader, because a bad library name leaves no
    // trace in the record and could otherwise go unnoticed.
    for (const auto* bytes : {&id, &library}) {
      GameData out, general;
      std::string error;
      EXPECT_EQ(nrbf::Decode(*bytes, out, &error), c.runtimeReads) << error;
      EXPECT_EQ(nrbf::detail::DecodeGeneral(bytes->data(), bytes->size(), general, &error), c.runtimeReads);
      // The canonical reader is held to the verdict only for Encode's own layout. The other stream
      // carries a different library name, and nothing is asserted about it there.
      if (bytes == &id) {
        EXPECT_EQ(nrbf::detail::DecodeCanonical(bytes->data(), bytes->size(), out), c.runtimeReads);
      }
      // The reason is checked as well as the refusal, since a stream turned down for another fault
      // would otherwise pass.
      if (!c.runtimeReads) {
        EXPECT_NE(error.find("not UTF-8"), std::string::npos) << error;
      }
    }
  }
}

TEST(NrbfReader, FailsCleanlyOnEveryTruncation) {
  for (const char* file : {"sample-mono.dat", "shared-mono.dat"}) {
    const std::vector<uint8_t> bytes = ReadBinaryFile(kData + file);
    // Without this, a fixture that read as empty would give the loop nothing to do and the test
    // would pass.
    ASSERT_FALSE(bytes.empty());
    // Tries all proper prefixes, from no bytes at all to the one that lacks just the last byte.
    // ASSERT stops at the first failing length instead of reporting thousands.
    for (size_t n = 0; n < bytes.size(); ++n) {
      GameData out = Sentinel();
      std::string error;
      const bool ok = nrbf::Decode(bytes.data(), n, out, &error);
      ASSERT_FALSE(ok) << file << " cut at " << n;
      ASSERT_FALSE(error.empty()) << file << " cut at " << n;
      ASSERT_EQ(out, Sentinel()) << file << " cut at " << n;
    }
  }
}

TEST(NrbfReader, SurvivesEveryInputThatOnceBrokeAReader) {
  // Fuzzing finds land here; each must read or fail, never crash, and both roads must agree.
  for (const std::string& dir : {kData + "crashes", std::string(PEEKFIND_TEST_DATA) + "/../../fuzz/corpus"}) {
    // Either folder may be absent, and that is not a failure.
    if (!std::filesystem::exists(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      // Hidden files are not inputs, and neither are subfolders.
      if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
      SCOPED_TRACE(entry.path().string());
      std::vector<uint8_t> bytes = ReadBinaryFile(entry.path().string());
      GameData quick, general;
      std::string error;
      bool generalOk = nrbf::detail::DecodeGeneral(bytes.data(), bytes.size(), general, &error);
      // The check runs one way. What the canonical reader accepts, the general one must accept
      // with the same result; the general reader may accept more, since it takes other layouts
      // too.
      if (nrbf::detail::DecodeCanonical(bytes.data(), bytes.size(), quick)) {
        EXPECT_TRUE(generalOk) << error;
        EXPECT_EQ(quick, general);
      }
    }
  }
}
