#pragma once
// Bounds for tests of reads that could go on for ever, should the code under test regress.
//
// MemoryCap: a ceiling on this process's memory for a stretch of a test, so that a read without bounds fails
// the test (with an allocation failure) instead of filling the machine. Under AddressSanitizer,
// whose reservations of address space are huge, the sanitizer's own ceiling on resident memory
// serves instead, for the whole test program (see Bounds.cpp).
// Watchdog: ends the test program when a stretch of a test has not ended after a minute (a read
// waiting on a FIFO, say), which ctest reports as a failure.
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>

namespace progress_test {

class MemoryCap {
 public:
  /// Allows `extraBytes` of address space beyond what the process uses now.
  explicit MemoryCap(size_t extraBytes = size_t{2} << 30);
  ~MemoryCap();
  MemoryCap(const MemoryCap&) = delete;
  MemoryCap& operator=(const MemoryCap&) = delete;

 private:
  rlimit old_{};
  bool set_ = false;
};

class Watchdog {
 public:
  Watchdog() { ::alarm(60); }
  ~Watchdog() { ::alarm(0); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
};

}  // namespace progress_test
