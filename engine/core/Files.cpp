#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::files {

namespace fs = std::filesystem;

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  return data;
}

std::optional<std::string> ReadText(const std::string& path, std::string* error) {
  auto bytes = ReadBytes(path, error);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool MakeDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

namespace {
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}
}  // namespace

bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error,
                 std::optional<WriteStep> stopBefore) {
  fs::path target(path);
  fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string tmp = path + ".tmp";
  auto stop = [&](WriteStep s) { return stopBefore && *stopBefore == s; };

  if (stop(WriteStep::CreateTemp)) return false;
  std::error_code dirError;
  fs::create_directories(folder, dirError);  // a first save into a data folder not made yet
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create " + tmp);
  if (stop(WriteStep::WriteData)) {
    ::close(fd);
    return false;
  }
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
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
  if (::fsync(fd) != 0) {
    Fail(error, "cannot flush " + tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  ::close(fd);
  if (stop(WriteStep::Rename)) return false;
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    Fail(error, "cannot replace " + path);
    ::unlink(tmp.c_str());
    return false;
  }
  if (stop(WriteStep::SyncFolder)) return true;  // the new file is in place; only durability waits
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::string MoveAside(const std::string& path) {
  std::string dest = path + ".unreadable";
  for (int i = 1; Exists(dest) && i < 1000; ++i) dest = path + ".unreadable." + std::to_string(i);
  std::error_code ec;
  fs::rename(path, dest, ec);
  return ec ? std::string() : dest;
}

}  // namespace engine::files
