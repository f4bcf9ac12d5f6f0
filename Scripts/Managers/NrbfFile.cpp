/*
 * Joins the codec to the disk: loading stops at a file error before any decoding, and saving
 * encodes the whole graph in memory before the atomic replacement of the old file begins.
 */
#include <filesystem>

#include "Scripts/Managers/Nrbf.h"

namespace nrbf {

bool ReadFile(const std::string& path, GameData& out, std::string* error) {
  engine::files::ReadResult file = engine::files::ReadRegularFile(path, kMaxFileBytes);
  if (!file) {
    if (error) *error = file.error;
    return false;
  }
  return Decode(file.bytes, out, error);
}

bool WriteFile(const std::string& path, const GameData& data, std::string* error,
               std::optional<engine::files::WriteStep> stopBefore) {
  const std::vector<uint8_t> bytes = Encode(data);
  return engine::files::WriteAtomic(path, bytes.data(), bytes.size(), error, stopBefore);
}

}  // namespace nrbf
