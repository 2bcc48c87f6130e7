// first-frame: times a full-screen program from process start to its first complete frame.
//
// Runs the command on a pseudo-terminal of 80 x 25 and reads what it writes until a marker text
// shows up. Further steps type keys and wait for the next marker. Reports the time of the last step
// (from the keys, or from the process start when there is only the first marker), or with -b the
// bytes written after the last keys until the output has been quiet for QUIET ms. Prints the
// median and the spread over several runs.
//
//   first-frame [-n RUNS] [-W] [-R] [-r] [-o FILE] [-C DIR] [-p PREP] [-b QUIET]
//               -m MARKER [-k KEYS -m MARKER]... [-k KEYS -e] -- CMD...
//
// PREP is a shell command run in DIR before each run, outside the timing.
// KEYS take C escapes (\r \e \xHH).
// -W  no warm-up run (for callers that interleave single runs of several programs themselves).
// -R  one line per run, "MS RSS_KB", instead of the summary.
// -r  the resident memory of the process (VmRSS) once its output has been quiet for 50 ms after
//     the last marker, outside the timing; -1 when unknown.
// -o  saves what the last run wrote in its last step (up to and with the read holding the marker).
// -e  the last step waits for the program to end (its terminal closed) instead of a marker.
// Used by the bench scripts; needs no terminal of its own.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Step {
  std::string keys;  // typed first (empty for the first step)
  std::string marker;
};

struct Options {
  int runs = 20;
  int quietMs = 0;  // > 0: count bytes after the last keys instead of timing
  bool untilEnd = false;
  bool warmUp = true;
  bool eachRun = false;
  bool rss = false;
  std::string saveTo;
  std::string dir;
  std::string prep;
  std::vector<Step> steps;
  std::vector<char*> argv;
};

std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'r')
      out += '\r';
    else if (c == 'n')
      out += '\n';
    else if (c == 'e')
      out += '\x1b';
    else if (c == 'x' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else
      out += c;
  }
  return out;
}

bool parse(int argc, char** argv, Options& o) {
  std::string pendingKeys;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    const std::string a = argv[i];
    if (a == "-W") {
      o.warmUp = false;
      continue;
    }
    if (a == "-R") {
      o.eachRun = true;
      continue;
    }
    if (a == "-r") {
      o.rss = true;
      continue;
    }
    if (a == "-e") {
      o.untilEnd = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    if (a == "-o") {
      o.saveTo = argv[++i];
    } else if (a == "-n") {
      o.runs = std::atoi(argv[++i]);
    } else if (a == "-C") {
      o.dir = argv[++i];
    } else if (a == "-p") {
      o.prep = argv[++i];
    } else if (a == "-b") {
      o.quietMs = std::atoi(argv[++i]);
    } else if (a == "-k") {
      pendingKeys = unescape(argv[++i]);
    } else if (a == "-m") {
      o.steps.push_back({pendingKeys, unescape(argv[++i])});
      pendingKeys.clear();
    } else {
      return false;
    }
  }
  for (++i; i < argc; ++i) o.argv.push_back(argv[i]);
  o.argv.push_back(nullptr);
  if ((o.quietMs > 0 || o.untilEnd) && !pendingKeys.empty()) o.steps.push_back({pendingKeys, ""});
  return o.argv.size() > 1 && !o.steps.empty() && o.runs > 0;
}

// Reads from fd until `marker` appears in `seen` or the time limit passes.
bool waitFor(int fd, std::string& seen, const std::string& marker, int limitMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  char buf[8192];
  while (seen.find(marker) == std::string::npos) {
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, left) <= 0) continue;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

// Reads until the other side of the terminal is closed (read fails) or the time limit passes.
bool waitForClose(int fd, int limitMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  char buf[8192];
  for (;;) {
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, left) <= 0) continue;
    if (::read(fd, buf, sizeof buf) <= 0) return true;
  }
}

// Reads until nothing has arrived for quietMs.
void quietRead(int fd, std::string& seen, int quietMs) {
  char buf[8192];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, quietMs) <= 0) return;
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return;
    seen.append(buf, static_cast<std::size_t>(n));
  }
}

// VmRSS of pid in kB from /proc; -1 when it cannot be read.
long residentKb(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

struct RunResult {
  double value = -1;  // ms, or bytes with -b; negative when a marker did not appear
  long rssKb = -1;
  std::string lastOutput;
};

RunResult oneRun(const Options& o) {
  RunResult result;
  if (!o.prep.empty()) {
    const std::string cmd = "cd '" + (o.dir.empty() ? std::string(".") : o.dir) + "' && " + o.prep;
    if (std::system(cmd.c_str()) != 0) return result;
  }
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return result;
  const std::string slaveName = ::ptsname(master);
  winsize ws{25, 80, 0, 0};
  ::ioctl(master, TIOCSWINSZ, &ws);
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int slave = ::open(slaveName.c_str(), O_RDWR);
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    ::close(master);
    if (!o.dir.empty() && ::chdir(o.dir.c_str()) != 0) _exit(127);
    ::setenv("TERM", "xterm-256color", 1);
    ::execvp(o.argv[0], o.argv.data());
    _exit(127);
  }
  std::string seen;
  auto from = start;
  for (std::size_t k = 0; k < o.steps.size(); ++k) {
    const Step& step = o.steps[k];
    if (!step.keys.empty()) {
      quietRead(master, seen, 60);  // let the previous frame finish
      seen.clear();
      from = Clock::now();
      if (::write(master, step.keys.data(), step.keys.size()) < 0) break;
    }
    const bool last = k + 1 == o.steps.size();
    if (last && o.quietMs > 0) {
      quietRead(master, seen, o.quietMs);
      result.value = static_cast<double>(seen.size());
      break;
    }
    if (last && o.untilEnd) {
      if (waitForClose(master, 5000))
        result.value = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
      break;
    }
    if (!waitFor(master, seen, step.marker, 5000)) break;
    if (last) {
      result.value = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
      result.lastOutput = seen;
    }
  }
  if (o.rss && result.value >= 0) {
    std::string rest;
    quietRead(master, rest, 50);
    result.rssKb = residentKb(pid);
  }
  ::kill(pid, SIGTERM);
  // Drain so the child is not blocked writing while it restores the terminal.
  std::string rest;
  waitFor(master, rest, "\x01never\x02", 200);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  return result;
}

bool save(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: first-frame [-n RUNS] [-W] [-R] [-r] [-o FILE] [-C DIR] [-p PREP] "
                 "[-b QUIET] -m MARKER [-k KEYS -m MARKER]... [-k KEYS -e] -- CMD...\n");
    return 2;
  }
  std::vector<double> times;
  std::vector<long> rss;
  if (o.warmUp) oneRun(o);
  RunResult r;
  for (int i = 0; i < o.runs; ++i) {
    r = oneRun(o);
    if (r.value < 0) {
      std::fprintf(stderr, "first-frame: the marker did not appear (run %d)\n", i + 1);
      return 1;
    }
    if (o.eachRun) std::printf("%.3f %ld\n", r.value, r.rssKb);
    times.push_back(r.value);
    rss.push_back(r.rssKb);
  }
  if (!o.saveTo.empty() && !save(o.saveTo, r.lastOutput)) {
    std::fprintf(stderr, "first-frame: cannot write %s\n", o.saveTo.c_str());
    return 1;
  }
  if (o.eachRun) return 0;
  std::sort(times.begin(), times.end());
  std::sort(rss.begin(), rss.end());
  const char* unit = o.quietMs > 0 ? "bytes" : "ms";
  std::printf("median %.2f %s  min %.2f  max %.2f  (%d runs)", times[times.size() / 2], unit,
              times.front(), times.back(), o.runs);
  if (o.rss) std::printf("  rss %ld kB", rss[rss.size() / 2]);
  std::printf("\n");
  return 0;
}
