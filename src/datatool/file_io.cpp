// Whole-file reads and crash-safe writes for the data tool, through the program's own file layer:
// the same refusal of special and oversized files, the same temporary-and-rename writes that keep
// a file's mode, its symbolic links and its hard links.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data_tool.h"
#include "system/os.h"

namespace tavorin::data {

namespace {

Result readStandardInput(std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      return Result::failure(std::string("cannot read the standard input: ") +
                             std::strerror(errno));
    if (n == 0) return {};
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > kMaxInputBytes)
      return Result::failure("the standard input is larger than the " +
                             std::to_string(kMaxInputBytes >> 20) +
                             " MiB any Tavorin file or source can be");
  }
}

}  // namespace

Result readWholeFile(const std::string& path, std::string& out) {
  out.clear();
  if (path == "-") return readStandardInput(out);
  const Result r = Os("/").readPosixFile(Os::absoluteFromProcess(path), out, kMaxInputBytes);
  if (r.ok) return r;
  if (r.error == kIoNotRegularFile) return Result::failure(path + " is not a regular file");
  if (r.error == kIoTooLarge)
    return Result::failure(path + " is larger than the " + std::to_string(kMaxInputBytes >> 20) +
                           " MiB any Tavorin file or source can be");
  return Result::failure("cannot read " + path + ": " + r.reason());
}

Result writeFileSafely(const std::string& path, std::string_view bytes) {
  // The tool holds no lock: builds run it several times at once into one directory.
  WriteOptions options;
  options.settleDirectory = false;
  const Result r = Os("/").writePosixFile(Os::absoluteFromProcess(path), bytes, options);
  return r.ok ? r : Result::failure("cannot write " + path + ": " + r.reason());
}

}  // namespace tavorin::data
