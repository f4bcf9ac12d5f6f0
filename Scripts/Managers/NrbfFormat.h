#pragma once
// Record and type codes of MS-NRBF, and the names of the classes the progress graph is made of.
// Shared by the reader and the writer only.
#include <cstdint>
#include <string_view>

namespace nrbf::format {

enum Record : uint8_t {
  kSerializedStreamHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
  kMethodCall = 21,
  kMethodReturn = 22,
};

enum BinaryType : uint8_t {
  kPrimitive = 0,
  kString = 1,
  kObject = 2,
  kSystemClass = 3,
  kClass = 4,
  kObjectArray = 5,
  kStringArray = 6,
  kPrimitiveArray = 7,
};

enum PrimitiveType : uint8_t { kBoolean = 1, kInt32 = 8 };

enum BinaryArrayType : uint8_t { kSingle = 0, kJagged = 1, kRectangular = 2, kSingleOffset = 3 };

inline constexpr std::string_view kGameDataName = "GameData";
inline constexpr std::string_view kLevelProgressName = "GameData+LevelProgress";
inline constexpr std::string_view kLevelProgressArrayName = "GameData+LevelProgress[]";
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kInt32Name = "System.Int32";
inline constexpr std::string_view kIntListName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

/// A generic list over `element`: "System.Collections.Generic.List`1[[element]]" or with the
/// element's library after a comma. Any library name is accepted.
inline bool IsListOf(std::string_view name, std::string_view element) {
  if (name.size() < kListPrefix.size() + element.size() + 2) return false;
  if (name.substr(0, kListPrefix.size()) != kListPrefix) return false;
  std::string_view rest = name.substr(kListPrefix.size());
  if (rest.substr(0, element.size()) != element) return false;
  rest = rest.substr(element.size());
  if (rest.size() < 2 || rest.substr(rest.size() - 2) != "]]") return false;
  return rest == "]]" || rest[0] == ',';
}

/// Whether `s` is UTF-8 as the runtime's reader takes it: well-formed (RFC 3629), so no overlong
/// forms, no surrogates, nothing beyond U+10FFFF, no sequence cut short. The runtime refuses a
/// stream holding any other string, so the game must not take it either (and write it back).
/// Returns the offset of the first bad byte, or npos.
inline size_t FirstBadUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    unsigned char lo = 0x80, hi = 0xbf;  // the allowed range of the second byte
    if (c >= 0xc2 && c <= 0xdf) len = 2;
    else if (c >= 0xe0 && c <= 0xef) {
      len = 3;
      if (c == 0xe0) lo = 0xa0;
      if (c == 0xed) hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
      if (c == 0xf0) lo = 0x90;
      if (c == 0xf4) hi = 0x8f;
    } else {
      return i;
    }
    if (n - i < len || p[i + 1] < lo || p[i + 1] > hi) return i;
    for (size_t k = 2; k < len; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xbf) return i;
    i += len;
  }
  return std::string_view::npos;
}

inline constexpr int32_t kGameDataMembers = 1;
inline constexpr int32_t kListMembers = 3;
inline constexpr int32_t kLevelProgressMembers = 4;

}  // namespace nrbf::format
