// Faults in the program's writes, through the OS layer's seam (Os::setWriteFaults): a plan that
// counts the steps of the writes it is shown and fails or crashes one of them, a run in a forked
// child for the crashes, and a picture of a directory tree to compare files byte for byte.
#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "system/os.h"

namespace tavorin::test {

// The exit status of a child that a plan stopped.
inline constexpr int kCrashedStatus = 86;

class FaultPlan : public WriteFaults {
 public:
  enum class Mode {
    Count,     // every step runs
    FailOnce,  // step `at` fails with `error`, the others run
    DiskFull,  // from step `at` on every step but a removal fails with ENOSPC
    Crash,     // the process ends before step `at` (in a child: see runInChild)
  };
  FaultPlan() = default;
  FaultPlan(Mode mode, int at, int error = 0) : mode_(mode), at_(at), error_(error) {}

  int beforeStep(WriteStep step, std::size_t& length) override;

  // The steps shown so far, in order.
  const std::vector<WriteStep>& steps() const { return steps_; }
  // Whether a step was failed.
  bool injected() const { return injected_; }
  // The errno value the failed steps had.
  int error() const { return mode_ == Mode::DiskFull ? ENOSPC : error_; }

  // Each read or write step moves half of what it is asked (this at least), so that a write is
  // made of pieces that end all through the file and a write in place can be torn anywhere.
  static constexpr std::size_t kSmallestPiece = 64;

 private:
  Mode mode_ = Mode::Count;
  int at_ = 0;
  int error_ = 0;
  bool injected_ = false;
  std::vector<WriteStep> steps_;
};

const char* stepName(WriteStep step);

// Runs body in a forked child that then exits with status 0; the child's exit status, or -1
// when it did not exit by itself.
int runInChild(const std::function<void()>& body);

// Every entry under root by its path below it: a file by its bytes, a symbolic link by "-> " and
// its target, a directory by "<dir>". Absent entries are absent.
using Tree = std::map<std::string, std::string>;
Tree pictureOf(const std::string& root);

// Whether a name is one of the OS layer's temporaries or copies of an old content.
bool isWriteLeftover(const std::string& path);

}  // namespace tavorin::test
