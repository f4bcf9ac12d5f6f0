/*
 * Reads whole files under a size limit, replaces files through a temporary copy and a rename, and
 * locks a folder for one process. Reads go through ReadRegularFile, which checks and opens the
 * path and leaves the bytes to ReadOpen; ReadBytes and ReadText only reshape its result.
 * WriteAtomic and RemoveStaleTemporaries both resolve links with FinalTarget first, so the cleanup
 * looks in the folder where the temporary files were made. Finished writes and moves are reported
 * through Changed to the one observer of the process.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine::files {

namespace fs = std::filesystem;

namespace {

std::string Why(int err) { return std::strerror(err); }

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Uses a larger unit only when it divides exactly, so no limit is rounded in a message: 16777216
// gives "16 MB", while 1536 stays "1536 bytes".
std::string Size(size_t bytes) {
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (size_t{1} << 10) && bytes % (size_t{1} << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

// ENOENT alone counts as Missing. A path that runs through a regular file (ENOTDIR) is Failed.
ReadStatus StatusOfOpenError(int err) {
  if (err == ENOENT) return ReadStatus::Missing;
  if (err == EACCES || err == EPERM) return ReadStatus::Denied;
  return ReadStatus::Failed;
}

ReadResult Refuse(ReadStatus status, std::string error) {
  ReadResult r;
  r.status = status;
  r.error = std::move(error);
  return r;
}

// Works on the descriptor, so its checks hold for the file really opened, whatever the path names
// by now. The caller closes fd.
ReadResult ReadOpen(const std::string& path, int fd, size_t maxBytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Refuse(ReadStatus::Failed, "cannot read " + path + ": " + Why(errno));
  // It may have been swapped for something else since it was looked at.
  if (!S_ISREG(st.st_mode)) return Refuse(ReadStatus::NotAFile, path + " is " + KindOf(st.st_mode) + ", not a file");
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes)
    return Refuse(ReadStatus::TooLarge,
                  path + " is larger than " + Size(maxBytes) + " (" + std::to_string(st.st_size) + " bytes)");
  ReadResult r;
  r.bytes.resize(static_cast<size_t>(st.st_size) + 1);  // one more, to see a file that grew
  size_t got = 0;
  for (;;) {
    // A full buffer means the file is longer than fstat said. For 100 bytes the buffer has 101: an
    // unchanged file fills 100 and the next read returns 0, but a grown one fills all 101 and the
    // buffer goes to 101 * 2 + 4096 = 4298 bytes, or to maxBytes + 1 if that is less.
    if (got == r.bytes.size()) {
      if (got > maxBytes)
        return Refuse(ReadStatus::TooLarge, path + " is larger than " + Size(maxBytes) + " (it grew while read)");
      r.bytes.resize(std::min(maxBytes + 1, got * 2 + 4096));
    }
    ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
    if (n < 0) {
      // A signal interrupted the read before any data came, so it is simply tried again.
      if (errno == EINTR) continue;
      return Refuse(ReadStatus::Failed, "cannot read " + path + ": " + Why(errno));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > maxBytes) return Refuse(ReadStatus::TooLarge, path + " is larger than " + Size(maxBytes));
  // Cuts off the spare room, so bytes holds exactly what was read.
  r.bytes.resize(got);
  r.status = ReadStatus::Ok;
  return r;
}

}  // namespace

ReadResult ReadRegularFile(const std::string& path, size_t maxBytes) noexcept {
  maxBytes = std::min(maxBytes, SIZE_MAX / 4);  // room for the one byte more and the growth steps
  // The function is noexcept, so an exception such as a failed allocation has to become a Failed
  // result here; letting it out would end the program.
  try {
    // Looked at before it is opened: opening a FIFO waits for a writer, and a device never ends.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      // Saved at once, because building the message may itself change errno.
      const int err = errno;
      return Refuse(StatusOfOpenError(err), "cannot open " + path + ": " + Why(err));
    }
    if (!S_ISREG(st.st_mode)) return Refuse(ReadStatus::NotAFile, path + " is " + KindOf(st.st_mode) + ", not a file");
    // Non-blocking, in case it became a FIFO in the meantime; no controlling terminal either.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
      const int err = errno;
      return Refuse(StatusOfOpenError(err), "cannot open " + path + ": " + Why(err));
    }
    ReadResult r = ReadOpen(path, fd, maxBytes);
    ::close(fd);
    return r;
  } catch (const std::exception& e) {
    return Refuse(ReadStatus::Failed, "cannot read " + path + ": " + e.what());
  } catch (...) {
    return Refuse(ReadStatus::Failed, "cannot read " + path);
  }
}

// `error` is written only on failure; after a success it still holds whatever the caller had in
// it.
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string* error, size_t maxBytes) {
  ReadResult r = ReadRegularFile(path, maxBytes);
  if (!r) {
    if (error) *error = std::move(r.error);
    return std::nullopt;
  }
  // The move is needed: a member of a local is not moved implicitly on return, so the whole file
  // would be copied.
  return std::move(r.bytes);
}

std::optional<std::string> ReadText(const std::string& path, std::string* error, size_t maxBytes) {
  ReadResult r = ReadRegularFile(path, maxBytes);
  if (!r) {
    if (error) *error = std::move(r.error);
    return std::nullopt;
  }
  return std::string(r.bytes.begin(), r.bytes.end());
}

// With the error_code form a path that cannot be queried gives false instead of throwing.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string DescribeNonFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return KindOf(st.st_mode);
}

// The outcome of the creation is not looked at; the last check decides. A folder that was already
// there counts as success, and a file in its place gives false.
bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

namespace {

// Reads errno, so it must run before any close or unlink that could overwrite it. Returns false so
// that a caller can return it directly.
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

/// The file a path finally names: symbolic links followed to their last target (which need not
/// exist yet). Directories on the way are left as they are; a rename works through them.
bool FinalTarget(const std::string& path, std::string& out, std::string* error) {
  fs::path p(path);
  // The limit ends a cycle, such as two links that name each other.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      out = p.string();
      return true;
    }
    std::error_code ec;
    fs::path link = fs::read_symlink(p, ec);
    if (ec) {
      if (error) *error = "cannot follow the link " + p.string() + ": " + ec.message();
      return false;
    }
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  if (error) *error = "cannot follow the link " + path + ": too many levels of links";
  return false;
}

constexpr const char* kTempMark = ".tmp-";

// For data.json in process 42 the first name is data.json.tmp-42-1. The process id keeps processes
// apart, the atomic counter the writes of one process. RemoveStaleTemporaries relies on this
// layout.
std::string TempName(const std::string& target) {
  static std::atomic<uint64_t> counter{0};
  return target + kTempMark + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

namespace {
std::function<void(const std::string&)>& ChangeObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}
void Changed(const std::string& path) {
  if (ChangeObserver()) ChangeObserver()(path);
}
}  // namespace

void OnFileChanged(std::function<void(const std::string& path)> observer) { ChangeObserver() = std::move(observer); }

bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error,
                 std::optional<WriteStep> stopBefore) {
  auto stop = [&](WriteStep s) { return stopBefore && *stopBefore == s; };
  std::string target;
  if (!FinalTarget(path, target, error)) return false;
  // A bare file name has no parent path; "." gives the calls below a folder they can open.
  fs::path folder = fs::path(target).has_parent_path() ? fs::path(target).parent_path() : fs::path(".");

  if (stop(WriteStep::CreateTemp)) return false;
  std::error_code dirError;
  fs::create_directories(folder, dirError);  // a first save into a data folder not made yet
  struct stat old {};
  const bool hadOld = ::stat(target.c_str(), &old) == 0;
  if (hadOld && !S_ISREG(old.st_mode)) {
    if (error) *error = target + " is " + KindOf(old.st_mode) + ", not a file: not replacing it";
    return false;
  }
  // A name of this write alone: two writers of one file never write into each other's copy.
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = TempName(target);
    // O_EXCL refuses a name that exists, perhaps left by an earlier process with the same id. Only
    // then is the next number tried; any other error ends the loop.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Fail(error, "cannot create " + tmp);
  // The mask keeps the permission bits and drops the file type. Unlike the mode given to open,
  // this one is not narrowed by the umask.
  if (hadOld) ::fchmod(fd, old.st_mode & 07777);  // whoever may read the old file may read the new
  // From here on, a stop leaves the temporary file behind, as a crash would, while a real failure
  // unlinks it.
  if (stop(WriteStep::WriteData)) {
    ::close(fd);
    return false;
  }
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    // A write may take fewer bytes than asked: if 4096 of 10000 are taken, the next round starts
    // there with 5904 left.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(error, "cannot write " + tmp);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (stop(WriteStep::SyncData)) {
    ::close(fd);
    return false;
  }
  // Must come before the rename; otherwise a power loss could leave the final name on data that
  // never reached the disk.
  if (::fsync(fd) != 0) {
    Fail(error, "cannot flush " + tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  ::close(fd);
  if (stop(WriteStep::Rename)) return false;
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    Fail(error, "cannot replace " + target);
    ::unlink(tmp.c_str());
    return false;
  }
  if (stop(WriteStep::SyncFolder)) return true;  // the new file is in place; only durability waits
  // The rename is an entry in the folder, so the folder is flushed too. A failure here is not
  // reported, as the new content is already in place.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  Changed(target);
  return true;
}

void RemoveStaleTemporaries(const std::string& path) {
  std::string target;
  if (!FinalTarget(path, target, nullptr)) return;
  const fs::path t(target);
  const std::string name = t.filename().string();
  const std::string prefix = name + kTempMark;
  // The closing dash matters: without it, process 42 would take the files of process 421 for its
  // own and leave them.
  const std::string mine = prefix + std::to_string(::getpid()) + "-";
  std::error_code ec;
  fs::directory_iterator it(t.has_parent_path() ? t.parent_path() : fs::path("."), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // The one shared name of earlier versions, and the names of writes of other processes.
    const bool stale = entry == name + ".tmp" || (entry.rfind(prefix, 0) == 0 && entry.rfind(mine, 0) != 0);
    std::error_code typeError;
    if (stale && it->is_regular_file(typeError)) ::unlink(it->path().c_str());
  }
}

std::string MoveAside(const std::string& path) {
  std::string dest = path + ".unreadable";
  for (int i = 1; Exists(dest) && i < 1000; ++i) dest = path + ".unreadable." + std::to_string(i);
  std::error_code ec;
  fs::rename(path, dest, ec);
  if (ec) return {};
  // The observer hears of the new name only, not that `path` is gone.
  Changed(dest);
  return dest;
}

std::unique_ptr<FolderLock> FolderLock::TryAcquire(const std::string& folder, Result& result, std::string* error) {
  const std::string path = (fs::path(folder) / kFileName).string();
  // Opened without O_TRUNC, since the lock is not held yet and truncating would wipe the holder's
  // process id. O_CLOEXEC keeps a program started later from inheriting the descriptor and, with
  // it, the lock.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    result = Result::Unsupported;
    Fail(error, "cannot create " + path);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept for the choice below, before pread can change errno.
    const int err = errno;
    result = err == EWOULDBLOCK ? Result::HeldByOther : Result::Unsupported;
    if (error) {
      // The holder wrote its process id into the file.
      char pid[32] = {};
      ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
      std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string();
      while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
      *error = err == EWOULDBLOCK
                   ? path + " is held by another game" + (holder.empty() ? "" : " (process " + holder + ")")
                   : "cannot lock " + path + ": " + Why(err);
    }
    ::close(fd);
    return nullptr;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, or a shorter id would leave old digits behind: "99" written over "12345" would
  // read as 99 and then 45.
  if (::ftruncate(fd, 0) == 0) {
    ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    (void)written;  // only a help for messages
  }
  result = Result::Held;
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

// Closing the descriptor lets go of the lock. The file stays in the folder, and the next holder
// overwrites the id in it.
FolderLock::~FolderLock() { ::close(fd_); }

}  // namespace engine::files
