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

// The tool's paths are the user's, relative to where the tool runs.
std::string absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::string cwd;
  int error = 0;
  if (!Os::processDirectory(cwd, error)) return path;
  return cwd + "/" + path;
}

bool readStandardInput(std::string& out, std::string& reason) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::string("cannot read the standard input: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > kMaxInputBytes) {
      reason = "the standard input is larger than the " + std::to_string(kMaxInputBytes >> 20) +
               " MiB any Tavorin file or source can be";
      return false;
    }
  }
}

}  // namespace

bool readWholeFile(const std::string& path, std::string& out, std::string& reason) {
  out.clear();
  if (path == "-") return readStandardInput(out, reason);
  const Result r = Os::fromProcess().readPosixFile(absolute(path), out, kMaxInputBytes);
  if (r.ok) return true;
  if (r.error == kIoNotRegularFile) {
    reason = path + " is not a regular file";
  } else if (r.error == kIoTooLarge) {
    reason = path + " is larger than the " + std::to_string(kMaxInputBytes >> 20) +
             " MiB any Tavorin file or source can be";
  } else {
    reason = "cannot read " + path + ": " + r.reason();
  }
  return false;
}

bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& reason) {
  // The tool holds no lock: builds run it several times at once into one directory.
  WriteOptions options;
  options.settleDirectory = false;
  const Result r = Os::fromProcess().writePosixFile(absolute(path), bytes, options);
  if (!r.ok) reason = "cannot write " + path + ": " + r.reason();
  return r.ok;
}

}  // namespace tavorin::data
