#pragma once
// Whole-file atomic writes (see files::WriteAtomic) done on a worker thread, so that a frame never
// waits for the disk: a save on a phone's flash can take tens of milliseconds.
//
// Writes to one path happen in the order they were asked for; when several are waiting, only the
// newest bytes are written (each write replaces the whole file, so the older ones would be
// overwritten anyway). A reader of a path calls Flush first.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::files {

class BackgroundWriter {
 public:
  /// The writer every part of the game shares (one worker thread, started at the first write).
  static BackgroundWriter& Shared();

  BackgroundWriter() = default;
  ~BackgroundWriter();  // finishes every queued write
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  /// Where a process has no threads to spare (the browser build), every write happens inside
  /// Write itself, on the caller's thread; Flush then has nothing to wait for.
  void WriteOnCallersThread(bool on);

  /// Queues `bytes` to replace the file at `path`.
  void Write(const std::string& path, std::vector<uint8_t> bytes);
  /// Waits until everything queued so far is on disk.
  void Flush();
  /// The failures since the last call, one message each ("<path>: <why>"); never waits.
  std::vector<std::string> TakeErrors();

 private:
  void Run();
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> pending_;
  std::vector<std::string> errors_;
  bool busy_ = false;
  bool stop_ = false;
  std::atomic<bool> inline_{false};
  std::thread worker_;
};

}  // namespace engine::files
