#pragma once
// File helpers that never lose data: whole-file reads, and writes that replace a file atomically.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::files {

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string* error = nullptr);
std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr);
bool Exists(const std::string& path);

/// Steps of an atomic replace, for tests that interrupt a save part-way.
enum class WriteStep { CreateTemp, WriteData, SyncData, Rename, SyncFolder };

/// Writes `data` to `path` through a temporary file in the same folder: write, flush to disk,
/// rename over the old file, flush the folder. At any moment the path holds the old or the new
/// content, never a mix. `stopBefore` (tests only) abandons the write before that step, as a
/// crash would. Returns false with a message on failure; the old file is then untouched.
bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr,
                 std::optional<WriteStep> stopBefore = std::nullopt);
inline bool WriteAtomic(const std::string& path, const std::string& text, std::string* error = nullptr) {
  return WriteAtomic(path, text.data(), text.size(), error);
}

/// Moves an unreadable file aside (to path + ".unreadable", or a numbered variant when that
/// exists) so that it can be recovered; returns the new path, or empty on failure.
std::string MoveAside(const std::string& path);

/// Creates a folder and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace engine::files
