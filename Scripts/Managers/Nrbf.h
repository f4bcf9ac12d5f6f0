#pragma once
// The progress file's form: the GameData graph in .NET binary serialization (MS-NRBF), so that
// files move freely between this game and the runtime that first wrote them.
//
// The writer emits what the runtime's binary formatter emits for this graph. The reader takes
// every record form the format allows for these classes and members, and nothing else: any
// other class, member or member type is an error, and so is any malformed or hostile input.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Managers/GameData.h"
#include "engine/core/Files.h"

namespace nrbf {

/// The display name of the game's code library in the streams we write.
inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// The stream for `data`. Lists are written with the capacity and modification counter of a list
/// built by appending its entries one by one, which is how every list of the game comes to be.
std::vector<uint8_t> Encode(const GameData& data);
/// Same, into `out` (cleared first), keeping its storage.
void Encode(const GameData& data, std::vector<uint8_t>& out);

/// Reads one GameData graph. On failure returns false, leaves `out` as it was and, when `error`
/// is given, says what is wrong and where. Never reads past `size`, never allocates more than
/// the input can justify.
bool Decode(const uint8_t* bytes, size_t size, GameData& out, std::string* error = nullptr);
inline bool Decode(const std::vector<uint8_t>& bytes, GameData& out, std::string* error = nullptr) {
  return Decode(bytes.data(), bytes.size(), out, error);
}

/// The largest progress file read. One that holds every level of the game, each with all its finds,
/// is a few kilobytes; this leaves room for millions of finds and still reads in a blink.
inline constexpr size_t kMaxFileBytes = size_t{16} << 20;

/// Reads and decodes a progress file (a regular file of at most kMaxFileBytes). False with a
/// message naming the file when it is missing or unreadable.
bool ReadFile(const std::string& path, GameData& out, std::string* error = nullptr);
/// Replaces the progress file atomically (see engine::files::WriteAtomic; `stopBefore` is for
/// tests that interrupt the write).
bool WriteFile(const std::string& path, const GameData& data, std::string* error = nullptr,
               std::optional<engine::files::WriteStep> stopBefore = std::nullopt);

namespace detail {
/// The two roads of Decode, apart for tests: the quick one takes only streams laid out as the
/// runtime writes them (false for anything else, without a message); the general one takes
/// every form.
bool DecodeCanonical(const uint8_t* bytes, size_t size, GameData& out);
bool DecodeGeneral(const uint8_t* bytes, size_t size, GameData& out, std::string* error);
}  // namespace detail

}  // namespace nrbf
