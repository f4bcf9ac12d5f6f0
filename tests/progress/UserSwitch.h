#pragma once
// A stretch of a test run as another user when the tests run as root (who may open any file), so
// that a file's permissions apply to the game; nothing changes for anyone else.
#include <unistd.h>

namespace progress_test {

class UserSwitch {
 public:
  static constexpr uid_t kNobody = 65534;
  UserSwitch() {
    if (::geteuid() == 0) switched_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
  }
  ~UserSwitch() {
    if (!switched_) return;
    if (::seteuid(0) != 0 || ::setegid(0) != 0) _exit(3);  // never go on as the wrong user
  }
  UserSwitch(const UserSwitch&) = delete;
  UserSwitch& operator=(const UserSwitch&) = delete;

 private:
  bool switched_ = false;
};

}  // namespace progress_test
