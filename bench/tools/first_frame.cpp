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
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/pty_driver.h"

namespace {

using Clock = tavorin::test::PtyClock;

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

struct RunResult {
  double value = -1;  // ms, or bytes with -b; negative when a marker did not appear
  long rssKb = -1;
  std::string lastOutput;
};

double msSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

RunResult oneRun(const Options& o) {
  RunResult result;
  if (!o.prep.empty()) {
    const std::string cmd = "cd '" + (o.dir.empty() ? std::string(".") : o.dir) + "' && " + o.prep;
    if (std::system(cmd.c_str()) != 0) return result;
  }
  tavorin::test::PtyDriver pty;
  tavorin::test::PtyLaunch launch;
  for (char* const* a = o.argv.data(); *a != nullptr; ++a) launch.argv.emplace_back(*a);
  launch.dir = o.dir;
  launch.setVariables = {"TERM=xterm-256color"};
  std::string error;
  if (!pty.start(launch, error)) {
    std::fprintf(stderr, "first-frame: %s\n", error.c_str());
    return result;
  }
  auto from = pty.startedAt();
  for (std::size_t k = 0; k < o.steps.size(); ++k) {
    const Step& step = o.steps[k];
    if (!step.keys.empty()) {
      pty.readWhileBusy(60);  // let the previous frame finish
      pty.clearOutput();
      from = Clock::now();
      if (!pty.send(step.keys)) break;
    }
    const bool last = k + 1 == o.steps.size();
    if (last && o.quietMs > 0) {
      pty.readWhileBusy(o.quietMs);
      result.value = static_cast<double>(pty.output().size());
      break;
    }
    if (last && o.untilEnd) {
      if (pty.readUntilClosed(5000)) result.value = msSince(from);
      break;
    }
    if (!pty.readUntil(step.marker, 5000)) break;
    if (last) {
      result.value = msSince(from);
      result.lastOutput = pty.output();
    }
  }
  if (o.rss && result.value >= 0) {
    pty.readWhileBusy(50);
    result.rssKb = pty.residentKb();
  }
  pty.stop();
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
