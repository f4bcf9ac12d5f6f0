#pragma once
// File helpers that never lose data: bounded whole-file reads of regular files, writes that replace
// a file atomically, and a lock that keeps a data folder to one running game.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::files {

/// The largest file a plain read takes unless told otherwise: far above any file the game keeps
/// (a progress file of every level is a few kilobytes) or ships (the largest table is a few
/// megabytes), far below what would hurt a phone.
inline constexpr size_t kDefaultReadLimit = size_t{16} << 20;

enum class ReadStatus {
  Ok,
  Missing,   // nothing at the path
  Denied,    // it is there, but this process may not open it
  NotAFile,  // a folder, device, FIFO or socket: never opened, so never waited on
  TooLarge,  // a regular file longer than the limit
  Failed,    // any other failure of the system
};

struct ReadResult {
  ReadStatus status = ReadStatus::Failed;
  std::vector<uint8_t> bytes;  // the whole file when status is Ok
  std::string error;           // when not Ok: the path and what is wrong with it
  explicit operator bool() const { return status == ReadStatus::Ok; }
};

/// Reads the regular file at `path` (symbolic links followed) whole, when it holds at most
/// `maxBytes`. Anything else at the path is refused before it is opened; a file swapped or grown
/// while being read is refused too. Never throws, never blocks on a FIFO or device, never holds
/// more than `maxBytes` + 1 bytes.
ReadResult ReadRegularFile(const std::string& path, size_t maxBytes = kDefaultReadLimit) noexcept;

/// ReadRegularFile with only a message on failure (the readers of content use these).
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string* error = nullptr,
                                              size_t maxBytes = kDefaultReadLimit);
std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr,
                                    size_t maxBytes = kDefaultReadLimit);
bool Exists(const std::string& path);

/// What is at a path, for messages: "a folder", "a device", "a FIFO", ... (empty for a regular file
/// or when nothing is there).
std::string DescribeNonFile(const std::string& path);

/// Steps of an atomic replace, for tests that interrupt a save part-way.
enum class WriteStep { CreateTemp, WriteData, SyncData, Rename, SyncFolder };

/// Writes `data` to `path` through a temporary file of its own (a name no other write uses, so
/// writers never share one) in the same folder: write, flush to disk, rename over the old file,
/// flush the folder. At any moment the path holds the old or the new content, never a mix. A path
/// that is a symbolic link is written through: its final target is replaced (in the target's own
/// folder) and the link stays. A target that is not a regular file is never replaced. The old
/// file's permissions are kept. `stopBefore` (tests only) abandons the write before that step, as a
/// crash would. Returns false with a message on failure; the old file is then untouched.
bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr,
                 std::optional<WriteStep> stopBefore = std::nullopt);
inline bool WriteAtomic(const std::string& path, const std::string& text, std::string* error = nullptr) {
  return WriteAtomic(path, text.data(), text.size(), error);
}

/// Called after every file WriteAtomic replaced and every file MoveAside moved, with its path (on
/// whichever thread wrote it). The browser build copies its data folder to lasting storage then.
/// Set once, before anything is written; empty by default.
void OnFileChanged(std::function<void(const std::string& path)> observer);

/// Removes the temporary files that interrupted writes of `path` left behind (those of other
/// processes: a write of this one may be under way). Only for a game that holds its data folder.
void RemoveStaleTemporaries(const std::string& path);

/// Moves an unreadable file aside (to path + ".unreadable", or a numbered variant when that
/// exists) so that it can be recovered; returns the new path, or empty on failure.
std::string MoveAside(const std::string& path);

/// Creates a folder and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);

/// A running game's hold on its data folder, so that two games never write the same files: an
/// advisory lock on a file in the folder, let go when the holder ends (however it ends).
class FolderLock {
 public:
  enum class Result { Held, HeldByOther, Unsupported };
  /// Tries once, without waiting. `error` says why when the result is not Held.
  static std::unique_ptr<FolderLock> TryAcquire(const std::string& folder, Result& result,
                                                std::string* error = nullptr);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  static constexpr const char* kFileName = "peekfind.lock";

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine::files
