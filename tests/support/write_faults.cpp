/*
 * Stands between a test and the OS layer's writes: a step shown to a plan is recorded, and its
 * place in that record decides whether it runs, fails or ends the process. A crash takes the whole
 * process with it, so such a plan runs in a forked child whose exit status tells the parent what
 * happened. The tree left behind can then be compared as a map from path to content.
 */
#include "support/write_faults.h"

#include "support/file_bytes.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavorin::test {

int FaultPlan::beforeStep(WriteStep step, std::size_t& length) {
  // A request of 200 bytes becomes 100, one of 100 becomes 64, and one of 64 or less stays whole,
  // so repeated steps still reach the end.
  if (step == WriteStep::Read || step == WriteStep::Write)
    length = length <= kSmallestPiece ? length : std::max(kSmallestPiece, length / 2);
  steps_.push_back(step);
  // Steps count from 1, with this one included.
  const int k = static_cast<int>(steps_.size());
  switch (mode_) {
    case Mode::Count:
      return 0;
    case Mode::FailOnce:
      if (k != at_) return 0;
      injected_ = true;
      return error_;
    case Mode::DiskFull:
      if (k < at_ || step == WriteStep::Remove || step == WriteStep::RemoveDirectory) return 0;
      injected_ = true;
      return ENOSPC;
    case Mode::Crash:
      // _exit runs no destructors or atexit handlers, so nothing tidies up the half-done write.
      if (k == at_) ::_exit(kCrashedStatus);
      return 0;
  }
  return 0;
}

const char* stepName(WriteStep step) {
  switch (step) {
    case WriteStep::Create:
      return "create";
    case WriteStep::Open:
      return "open";
    case WriteStep::SetOwner:
      return "set owner";
    case WriteStep::SetMode:
      return "set mode";
    case WriteStep::Read:
      return "read";
    case WriteStep::Write:
      return "write";
    case WriteStep::Truncate:
      return "truncate";
    case WriteStep::Sync:
      return "sync";
    case WriteStep::Close:
      return "close";
    case WriteStep::Rename:
      return "rename";
    case WriteStep::SyncDirectory:
      return "sync directory";
    case WriteStep::Remove:
      return "remove";
    case WriteStep::MakeDirectory:
      return "make directory";
    case WriteStep::RemoveDirectory:
      return "remove directory";
  }
  return "?";
}

int runInChild(const std::function<void()>& body) {
  // Output still buffered here would be copied into the child and could be written twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Tree pictureOf(const std::string& root) {
  namespace fs = std::filesystem;
  Tree tree;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().lexically_relative(root).string();
    // Asked first because is_directory follows links: a link to a directory would pass for the
    // directory itself.
    if (e.is_symlink()) {
      tree[name] = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      tree[name] = "<dir>";
    } else {
      tree[name] = fileBytes(e.path());
    }
  }
  return tree;
}

bool isWriteLeftover(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  // Both marks are needed: .a.tavorin-1 matches, a.tavorin-1 does not.
  return name.size() > 1 && name.front() == '.' && name.find(".tavorin-") != std::string::npos;
}

}  // namespace tavorin::test
