/*
 * Jobs move from Ask through a queue to one worker thread, which measures each picture, waits
 * until the budget has room, decodes it and keeps the result until Take collects it or DropAll
 * discards it. One mutex guards the shared state and is let go while a file is measured or
 * decoded, so a job may be taken or dropped in between. wake_ tells the worker of new jobs, freed
 * room or the end; finished_ tells a waiting Take that a decode is over.
 */
#include "engine/render/PictureQueue.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<bool> gOnCallersThread{false};
}  // namespace

void PictureQueue::DecodeOnCallersThread(bool on) { gOnCallersThread = on; }

PictureQueue::~PictureQueue() {
  {
    // stop_ is set under the lock so the worker cannot miss it between testing its condition and
    // going to sleep. The join comes after the lock is released, since the worker needs the mutex
    // to finish.
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void PictureQueue::Budget(size_t bytes, Sizer sizeOf) {
  std::lock_guard lock(mutex_);
  budget_ = bytes;
  sizeOf_ = std::move(sizeOf);
}

size_t PictureQueue::heldBytes() const {
  std::lock_guard lock(mutex_);
  return heldBytes_;
}

// With a budget of 100 and 60 held, a picture of 40 fits and one of 41 waits. An unknown size (0)
// waits until nothing is held.
bool PictureQueue::Fits(size_t declared) const {
  if (budget_ == 0 || heldBytes_ == 0) return true;
  return declared > 0 && heldBytes_ + declared <= budget_;
}

// Needs mutex_ held. Zeroing job.held makes a second release subtract nothing.
void PictureQueue::Release(Job& job) {
  heldBytes_ -= job.held;
  job.held = 0;
  wake_.notify_one();
}

void PictureQueue::Ask(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (byPath_.count(path)) return;
  auto job = std::make_shared<Job>();
  job->path = path;
  job->order = ++asked_;
  byPath_[path] = job;
  queue_.push_back(job);
  if (gOnCallersThread) return;  // decoded by Ready or Take
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  wake_.notify_one();
}

// The job is passed by value because Ready hands over queue_.front(), which the erase destroys.
// Leaving the queue before the unlock keeps another thread from decoding it too.
void PictureQueue::DecodeHere(std::unique_lock<std::mutex>& lock, std::shared_ptr<Job> job) {
  std::erase(queue_, job);
  lock.unlock();
  std::string error;
  std::optional<Bitmap> image = decode_(job->path, error);
  lock.lock();
  // A dropped picture is freed here, at once, rather than held until someone asks again.
  if (!job->dropped) {
    job->image = std::move(image);
    job->error = std::move(error);
    job->held = job->image ? job->image->rgba.size() : 0;
    heldBytes_ += job->held;
  }
  job->done = true;
}

bool PictureQueue::Holds(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return byPath_.count(path) > 0;
}

bool PictureQueue::Ready() {
  std::unique_lock lock(mutex_);
  if (gOnCallersThread && !queue_.empty()) DecodeHere(lock, queue_.front());
  for (const auto& [path, job] : byPath_)
    if (!job->done) return false;
  return true;
}

size_t PictureQueue::size() const {
  std::lock_guard lock(mutex_);
  return byPath_.size();
}

std::vector<std::string> PictureQueue::Decoded() const {
  std::vector<std::pair<uint64_t, const Job*>> asked;
  std::vector<std::string> paths;
  std::lock_guard lock(mutex_);
  for (const auto& [path, job] : byPath_) asked.emplace_back(job->order, job.get());
  std::sort(asked.begin(), asked.end());
  for (const auto& [order, job] : asked) {
    if (!job->done) break;
    paths.push_back(job->path);
  }
  return paths;
}

std::optional<Bitmap> PictureQueue::Take(const std::string& path, std::string& error, bool untilLetGo) {
  std::unique_lock lock(mutex_);
  auto it = byPath_.find(path);
  if (it == byPath_.end()) {
    error = "it was not asked for";
    return std::nullopt;
  }
  std::shared_ptr<Job> job = it->second;
  // Forgotten before the wait: a new Ask for this path meanwhile makes a job of its own, and
  // DropAll no longer reaches this one.
  byPath_.erase(it);
  // A job neither done nor queued is being decoded on another thread, so it is waited for instead.
  if (!job->done && std::find(queue_.begin(), queue_.end(), job) != queue_.end()) DecodeHere(lock, job);
  finished_.wait(lock, [&] { return job->done; });
  if (untilLetGo) job->held = 0;  // still counted in heldBytes_
  else Release(*job);
  error = std::move(job->error);
  return std::move(job->image);
}

void PictureQueue::LetGo(size_t bytes) {
  std::lock_guard lock(mutex_);
  // Clamped, since letting go of more than is held would wrap the unsigned count round to a huge
  // one.
  heldBytes_ -= std::min(bytes, heldBytes_);
  wake_.notify_one();
}

void PictureQueue::DropAll() {
  std::lock_guard lock(mutex_);
  for (auto& [path, job] : byPath_) {
    // A decode in progress has left the queue; this flag makes DecodeHere discard its result.
    job->dropped = true;
    job->image.reset();
    Release(*job);
  }
  byPath_.clear();
  queue_.clear();
}

void PictureQueue::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) break;
    std::shared_ptr<Job> job = queue_.front();
    if (budget_ > 0 && !job->measured) {
      // Copied under the lock, then called without it. The job stays in the queue meanwhile, so
      // the loop starts over and reads the front again.
      Sizer sizeOf = sizeOf_;
      lock.unlock();
      const size_t declared = sizeOf ? sizeOf(job->path) : 0;
      lock.lock();
      job->measured = true;
      job->declared = declared;
      continue;  // a take may have decoded it meanwhile, or a drop let go of it
    }
    if (!Fits(job->declared)) {
      // Until a take or a drop makes room; the front may have changed meanwhile (taken, dropped).
      wake_.wait(lock, [&] { return stop_ || queue_.empty() || queue_.front() != job || Fits(job->declared); });
      continue;
    }
    DecodeHere(lock, job);
    // All are woken, as several takes may be waiting for different jobs.
    finished_.notify_all();
  }
  lock.unlock();
  if (atWorkerEnd_) atWorkerEnd_();
}

}  // namespace engine
