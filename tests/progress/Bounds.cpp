#include "tests/progress/Bounds.h"

#include <unistd.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
// Read by the sanitizer at start-up; ASAN_OPTIONS in the environment adds to it.
extern "C" const char* __asan_default_options() { return "hard_rss_limit_mb=3000"; }
#endif

namespace progress_test {

MemoryCap::MemoryCap(size_t extraBytes) {
#if !defined(__SANITIZE_ADDRESS__)
  size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;  // the first figure: the address space in use
  if (pages == 0 || getrlimit(RLIMIT_AS, &old_) != 0) return;
  rlimit cap = old_;
  const rlim_t want = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + extraBytes;
  if (old_.rlim_cur != RLIM_INFINITY && old_.rlim_cur <= want) return;
  cap.rlim_cur = want;
  set_ = setrlimit(RLIMIT_AS, &cap) == 0;
#else
  (void)extraBytes;
#endif
}

MemoryCap::~MemoryCap() {
  if (set_) setrlimit(RLIMIT_AS, &old_);
}

}  // namespace progress_test
