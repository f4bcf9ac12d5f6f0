#include <filesystem>

#include "Scripts/Managers/Nrbf.h"

namespace nrbf {

bool ReadFile(const std::string& path, GameData& out, std::string* error) {
  std::string why;
  std::optional<std::vector<uint8_t>> bytes = engine::files::ReadBytes(path, &why);
  if (!bytes) {
    if (error) *error = why.empty() ? "cannot read " + path : why;
    return false;
  }
  return Decode(*bytes, out, error);
}

bool WriteFile(const std::string& path, const GameData& data, std::string* error,
               std::optional<engine::files::WriteStep> stopBefore) {
  const std::vector<uint8_t> bytes = Encode(data);
  return engine::files::WriteAtomic(path, bytes.data(), bytes.size(), error, stopBefore);
}

}  // namespace nrbf
