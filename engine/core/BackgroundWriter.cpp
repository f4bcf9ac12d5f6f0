/*
 * Queues whole-file writes for one worker thread, which takes them from the front and hands them
 * to WriteAtomic. One mutex guards the queue, the busy flag and the error list; wake_ tells the
 * worker of work or shutdown, and idle_ tells Flush that nothing is left.
 */
#include "engine/core/BackgroundWriter.h"

#include <algorithm>

#include "engine/core/Files.h"

namespace engine::files {

BackgroundWriter& BackgroundWriter::Shared() {
  static BackgroundWriter writer;
  return writer;
}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // The worker leaves only once the queue is empty, so join waits until the remaining files have
  // been tried.
  if (worker_.joinable()) worker_.join();
}

void BackgroundWriter::WriteOnCallersThread(bool on) {
  // Queued writes finish first, or an older one could land on top of a newer inline write.
  Flush();
  inline_ = on;
}

void BackgroundWriter::Write(const std::string& path, std::vector<uint8_t> bytes) {
  if (inline_) {
    std::string error;
    if (!WriteAtomic(path, bytes.data(), bytes.size(), &error)) {
      std::lock_guard lock(mutex_);
      errors_.push_back(path + ": " + error);
    }
    return;
  }
  {
    std::lock_guard lock(mutex_);
    auto same = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == path; });
    // Newer bytes take the place of those still waiting for the same path: A1, B, A2 becomes A2,
    // B.
    if (same != pending_.end()) same->second = std::move(bytes);
    else pending_.emplace_back(path, std::move(bytes));
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void BackgroundWriter::Flush() {
  std::unique_lock lock(mutex_);
  // busy_ counts too, because the file being written has already left pending_.
  idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
}

std::vector<std::string> BackgroundWriter::TakeErrors() {
  std::lock_guard lock(mutex_);
  return std::exchange(errors_, {});
}

void BackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
    if (pending_.empty()) break;  // stopping, with nothing left to write
    auto [path, bytes] = std::move(pending_.front());
    pending_.erase(pending_.begin());
    busy_ = true;
    lock.unlock();
    std::string error;
    bool ok = WriteAtomic(path, bytes.data(), bytes.size(), &error);
    lock.lock();
    busy_ = false;
    // Stored before idle_ is signalled, so a TakeErrors that follows Flush sees it.
    if (!ok) errors_.push_back(path + ": " + error);
    if (pending_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

}  // namespace engine::files
