// An environment variable set for a test's lifetime, its old value (or its absence) put back at
// the end.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace tavorin::test {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The system's own program directories. A test that tells "not found" (127) from "cannot run"
// (126) searches only these: an inherited PATH holding a directory the user cannot search (su
// without a login keeps root's) turns a missing program into 126, for the shell as well.
inline constexpr const char* kSystemPath = "/usr/local/bin:/usr/bin:/bin";

}  // namespace tavorin::test
