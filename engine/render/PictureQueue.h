#pragma once
// Pictures decoded ahead of their use on one worker thread, so that a frame never waits for a
// decoder: a 3200x1800 background takes about a tenth of a second to decode, six frames. Only the
// decoding happens there; textures are made on the caller's thread when the picture is taken.
//
// What the worker holds decoded and not taken yet is kept within a byte budget (Budget): ahead
// of a level change it would otherwise decode the whole level long before the frames have made
// textures of it, and hold every picture twice over. It waits for room before a picture whose
// header says it would not fit; a picture larger than the whole budget goes through alone.
//
// Where a process has no threads to spare (the browser build), the pictures are decoded on the
// caller's thread, one at each Ready (and any still waiting at its Take): a loading screen that
// asks once a frame spreads them over its frames.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

class PictureQueue {
 public:
  /// Decodes one file: the picture, or nothing with `error` saying why. Called on the worker.
  using Decoder = std::function<std::optional<Bitmap>(const std::string& path, std::string& error)>;

  /// The bytes a file's decoded picture will take, as its header says; 0 when it does not say.
  using Sizer = std::function<size_t(const std::string& path)>;

  /// `atWorkerEnd` runs on the worker as it ends (the decoder's per-thread state let go).
  explicit PictureQueue(Decoder decode, std::function<void()> atWorkerEnd = {})
      : decode_(std::move(decode)), atWorkerEnd_(std::move(atWorkerEnd)) {}
  ~PictureQueue();  // a decode in progress finishes; the queued ones are dropped
  PictureQueue(const PictureQueue&) = delete;
  PictureQueue& operator=(const PictureQueue&) = delete;

  /// Every queue of the process decodes on its caller's thread from here on (or again on a worker).
  static void DecodeOnCallersThread(bool on);

  /// Keeps what is decoded and not taken within `bytes` (0: no limit), each picture measured by
  /// `sizeOf` before it is decoded (one it cannot measure waits until nothing is held). Set
  /// before the first Ask.
  void Budget(size_t bytes, Sizer sizeOf);
  /// The bytes of the pictures decoded and not taken yet.
  size_t heldBytes() const;

  /// Queues `path` for decoding, unless it is queued or decoded and not taken yet.
  void Ask(const std::string& path);
  /// Whether `path` was asked for and not taken or dropped since.
  bool Holds(const std::string& path) const;
  /// Whether every picture asked for is decoded (or has failed). Without a worker, decodes the
  /// next waiting picture first.
  bool Ready();
  /// The picture of `path` (waiting for its decode if it is running, decoding it here if it has
  /// not started: the worker may be waiting for this very take to make room), and forgets it;
  /// nothing, with `error`, when it could not be decoded. Only for a path that Holds. With
  /// `untilLetGo`, its bytes still count against the budget until LetGo: a picture on its way to
  /// becoming a texture is held twice over meanwhile, and the worker decodes nothing beside that.
  std::optional<Bitmap> Take(const std::string& path, std::string& error, bool untilLetGo = false);
  /// Stops counting `bytes` of pictures taken until LetGo.
  void LetGo(size_t bytes);
  /// Forgets every picture not taken yet; a decode in progress finishes and its picture is freed.
  void DropAll();
  /// How many pictures are asked for and not taken (decoded or not).
  size_t size() const;
  /// The pictures not taken yet whose decode has finished (or failed), in the order they were
  /// asked for, up to the first one still to decode: a Take of them does not wait, and taking
  /// them in this order makes their textures in the same order however fast the worker is.
  std::vector<std::string> Decoded() const;

 private:
  struct Job {
    std::string path;
    uint64_t order = 0;  // when it was asked for
    bool done = false;
    bool dropped = false;
    bool measured = false;
    size_t declared = 0;  // from its header, once measured (0: unknown)
    size_t held = 0;      // counted in heldBytes_ while decoded and not taken
    std::optional<Bitmap> image;
    std::string error;
  };
  void Run();
  /// Decodes `job` on this thread (taking it off the queue), with `lock` held on entry and exit.
  void DecodeHere(std::unique_lock<std::mutex>& lock, std::shared_ptr<Job> job);
  /// Whether a picture of `declared` bytes may be decoded beside what is held now.
  bool Fits(size_t declared) const;
  void Release(Job& job);  // no longer counts its picture as held

  Decoder decode_;
  std::function<void()> atWorkerEnd_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<std::shared_ptr<Job>> queue_;              // waiting for the worker
  std::map<std::string, std::shared_ptr<Job>> byPath_;  // asked for and not taken
  bool stop_ = false;
  uint64_t asked_ = 0;
  size_t budget_ = 0;
  Sizer sizeOf_;
  size_t heldBytes_ = 0;
  std::thread worker_;
};

}  // namespace engine
