// tavorin-soak: the menu program of a sanitizer build in a pseudo-terminal, on a ten-level menu
// tree, under a seeded stream of random keys. Every time the program ends (a launch, QUIT) it is
// started again as the wrapper would, but its launch script is checked and removed, never run.
// The run fails, naming the seed that replays it, when the program stops reading keys, ends with
// a status other than 0, leaves a sanitizer report, leaves a torn launch script, writes a state
// file it cannot read back, or leaves a LIST.TV that is not 100 lines of 172 characters + CR LF
// numbered 1..100.
//
// Usage: tavorin-soak --build DIR [--keys N] [--seed S] [--keep]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "soak/key_stream.h"
#include "soak/menu_tree.h"
#include "support/file_bytes.h"
#include "support/pty_driver.h"

namespace tavorin::soak {

namespace {

namespace fs = std::filesystem;

// The last of the program's output kept, for a report.
constexpr std::size_t kTailBytes = 64 * 1024;

struct Options {
  std::string build;
  long long keys = 1'000'000;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  bool keep = false;
};

struct Counts {
  long long keys = 0, bytes = 0, starts = 0, launches = 0, quits = 0, loneEscs = 0, resizes = 0;
};

bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--build" && hasValue) {
      o.build = argv[++i];
    } else if (arg == "--keys" && hasValue) {
      o.keys = std::strtoll(argv[++i], nullptr, 10);
    } else if (arg == "--seed" && hasValue) {
      o.seed = std::strtoull(argv[++i], nullptr, 10);
      o.seedGiven = true;
    } else if (arg == "--keep") {
      o.keep = true;
    } else {
      return false;
    }
  }
  if (o.build.empty() || o.keys <= 0) return false;
  o.build = fs::absolute(o.build).string();  // the program starts in the menu directory
  return true;
}

std::string readAll(const fs::path& path) {
  return test::fileBytes(path);
}

class Soak {
 public:
  Soak(const Options& o, const fs::path& work) : o_(o), work_(work), menu_(work / "menu") {}

  bool run();
  const Counts& counts() const { return n_; }
  const std::string& failure() const { return failure_; }
  // What the program wrote last, and the last keys sent, readable.
  void saveTails() const {
    std::ofstream(work_ / "terminal-output.bin", std::ios::binary) << pty_.output();
    std::ofstream keys(work_ / "last-keys.txt");
    for (std::size_t i = 0; i < recent_.size(); ++i)
      keys << recent_[(recentNext_ + i) % recent_.size()] << "\n";
  }

 private:
  std::vector<std::string> environment() const;
  bool start();
  bool apply(const Event& e);
  bool restartAfterExit();
  bool checkFiles();
  void remember(const Event& e);
  bool fail(const std::string& why) {
    failure_ = "after key " + std::to_string(n_.keys) + ": " + why;
    return false;
  }

  const Options& o_;
  fs::path work_, menu_;
  test::PtyDriver pty_;
  Counts n_;
  int cols_ = 80, rows_ = 25;
  std::string failure_;
  std::vector<std::string> recent_;
  std::size_t recentNext_ = 0;
};

std::vector<std::string> Soak::environment() const {
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string logs = (work_ / "sanitizer").string();
  return {"TERM=xterm-256color",
          "LANG=C.UTF-8",
          "PATH=/usr/bin:/bin",
          "HOME=" + work_.string(),
          "ASAN_OPTIONS=" + std::string(asan ? asan : "detect_leaks=0") + ":log_path=" + logs,
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=" + logs};
}

void Soak::remember(const Event& e) {
  static constexpr std::size_t kRecent = 200;
  std::string line = std::to_string(n_.keys) + " ";
  if (e.kind == Event::Kind::Resize)
    line += "resize " + std::to_string(e.cols) + "x" + std::to_string(e.rows);
  if (e.kind == Event::Kind::LoneEsc) line += "lone ";
  for (const unsigned char c : e.bytes) {
    char text[8];
    std::snprintf(text, sizeof text, c < 0x20 || c >= 0x7F ? "<%02X>" : "%c", c);
    line += text;
  }
  if (recent_.size() < kRecent) {
    recent_.push_back(line);
  } else {
    recent_[recentNext_] = line;
    recentNext_ = (recentNext_ + 1) % kRecent;
  }
}

bool Soak::start() {
  std::string error;
  test::PtyLaunch launch;
  launch.argv = {(fs::path(o_.build) / "tavorin-menu").string()};
  launch.dir = menu_.string();
  launch.environment = environment();
  launch.cols = cols_;
  launch.rows = rows_;
  launch.holdProgramSide = true;  // to see that the program has read every key sent
  pty_.keepTail(kTailBytes);
  if (!pty_.start(launch, error) || !pty_.waitRawMode(error)) return fail(error);
  ++n_.starts;
  return true;
}

// The sanitizer reports, the launch script, the state file and the menus after a run ended.
bool Soak::checkFiles() {
  for (const auto& entry : fs::directory_iterator(work_))
    if (entry.path().filename().string().rfind("sanitizer", 0) == 0)
      return fail("sanitizer report " + entry.path().string() + ":\n" + readAll(entry.path()));
  if (fs::exists(menu_ / "rtrn.bad")) return fail("the program could not read back its rtrn.tv");
  const auto faults = listFileFaults(menu_.string());
  if (!faults.empty()) return fail("damaged menu file " + faults.front());
  return true;
}

bool Soak::restartAfterExit() {
  int status = 0;
  if (!pty_.waitExit(test::PtyDriver::kHangMs, status)) return fail("the program did not end");
  if (WIFSIGNALED(status))
    return fail("the program was killed by signal " + std::to_string(WTERMSIG(status)));
  if (WEXITSTATUS(status) != 0)
    return fail("the program ended with exit status " + std::to_string(WEXITSTATUS(status)));
  if (!checkFiles()) return false;
  const fs::path script = menu_ / "rcmd.bat";
  if (fs::exists(script)) {
    const std::string text = readAll(script);
    const std::string end = "exit\r\n";
    if (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0)
      return fail("rcmd.bat does not end with its exit line");
    fs::remove(script);
    ++n_.launches;
  } else {
    ++n_.quits;
  }
  return start();
}

bool Soak::apply(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Resize:
      cols_ = e.cols;
      rows_ = e.rows;
      pty_.resize(cols_, rows_);
      ++n_.resizes;
      return true;
    case Event::Kind::LoneEsc:
      // Esc alone is told from the start of a sequence by a pause after it: the program must have
      // read everything before it, then the Esc, and then see nothing for its timeout.
      if (!pty_.waitRead() || !pty_.send(e.bytes) || !pty_.waitRead()) return false;
      pty_.pause(60);
      ++n_.loneEscs;
      break;
    case Event::Kind::Bytes:
      if (!pty_.send(e.bytes)) return false;
      break;
  }
  n_.bytes += static_cast<long long>(e.bytes.size());
  return true;
}

bool Soak::run() {
  std::string error;
  if (!buildMenuTree(menu_.string(), o_.build, o_.seed, error)) return fail(error);
  if (!start()) return false;
  KeyStream stream(o_.seed);
  const long long report = std::max(1LL, o_.keys / 10);
  while (n_.keys < o_.keys) {
    const Event e = stream.next();
    remember(e);
    if (e.kind != Event::Kind::Resize) ++n_.keys;
    if (n_.keys % report == 0 && e.kind != Event::Kind::Resize)
      std::printf("soak: %lld keys, %lld starts\n", n_.keys, n_.starts), std::fflush(stdout);
    if (apply(e)) continue;
    if (pty_.hung()) return fail("the program stopped reading keys (" + pty_.whereItWaits() + ")");
    if (!restartAfterExit()) return false;
  }
  pty_.resize(80, 25);
  pty_.waitRead();
  const int status = pty_.stop();
  const bool ended =
      (WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 128 + SIGTERM)) ||
      (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  if (!ended)
    return fail("the program did not end on SIGTERM: wait status " + std::to_string(status));
  return checkFiles();
}

}  // namespace

}  // namespace tavorin::soak

int main(int argc, char** argv) {
  using namespace tavorin::soak;
  Options o;
  if (!parseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s --build DIR [--keys N] [--seed S] [--keep]\n", argv[0]);
    return 2;
  }
  if (!o.seedGiven) o.seed = std::random_device{}() ^ static_cast<std::uint64_t>(::getpid());
  std::printf("soak: seed %llu, %lld keys (replay: make soak SOAK_SEED=%llu SOAK_KEYS=%lld)\n",
              static_cast<unsigned long long>(o.seed), o.keys,
              static_cast<unsigned long long>(o.seed), o.keys);
  std::fflush(stdout);
  std::string pattern = (fs::temp_directory_path() / "tavorin-soak-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr || !fs::create_directory(fs::path(pattern) / "menu")) {
    std::perror("tavorin-soak: cannot make a work directory");
    return 2;
  }
  const fs::path work = pattern;
  const auto started = std::chrono::steady_clock::now();
  Soak soak(o, work);
  const bool ok = soak.run();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const Counts& n = soak.counts();
  std::printf(
      "soak: %lld keys (%lld bytes) in %.0f s, %.0f keys/s; %lld starts: %lld launches, "
      "%lld QUITs; %lld lone Esc, %lld resizes\n",
      n.keys, n.bytes, seconds, n.keys / seconds, n.starts, n.launches, n.quits, n.loneEscs,
      n.resizes);
  if (!ok) {
    soak.saveTails();
    std::printf("soak: FAILED %s\nsoak: seed %llu; files kept in %s\n", soak.failure().c_str(),
                static_cast<unsigned long long>(o.seed), work.c_str());
    return 1;
  }
  if (o.keep) {
    soak.saveTails();
    std::printf("soak: files kept in %s\n", work.c_str());
  } else {
    fs::remove_all(work);
  }
  std::printf("soak: passed\n");
  return 0;
}
