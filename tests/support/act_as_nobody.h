// While it lives, a test run by root acts as the user "nobody", so that file permissions
// count (root reads and writes every file). A test run by any other user stays as it is:
// the permissions already count for it. `ok` is false only when root could not switch.
#pragma once

#include <pwd.h>
#include <unistd.h>

namespace tromml::testing {

class ActAsNobody {
 public:
  ActAsNobody() {
    if (::geteuid() != 0) return;
    const passwd* nobody = ::getpwnam("nobody");
    switched_ = nobody != nullptr && ::setegid(nobody->pw_gid) == 0 && ::seteuid(nobody->pw_uid) == 0;
    ok_ = switched_;
  }
  ~ActAsNobody() {
    if (switched_ && ::seteuid(0) == 0) static_cast<void>(::setegid(0));
  }
  ActAsNobody(const ActAsNobody&) = delete;
  ActAsNobody& operator=(const ActAsNobody&) = delete;

  bool ok() const { return ok_; }

 private:
  bool switched_ = false;
  bool ok_ = true;
};

}  // namespace tromml::testing
