// find-keys: Find as a user meets it, on generated menu trees, beside interactive fzf --exact on
// the same lines and beside the floor of reading the tree.
//
//   find-keys --build BUILD_DIR --work DIR --floor FLOOR_READ [--sizes N,N,...] [--rounds R]
//   find-keys --build BUILD_DIR --work DIR --generate N   (only writes the tree of N items)
//
// For each size (items; 100 to a menu, so size / 100 menus, up to ten sub-menus a menu) it writes
// a tree of LIST.TV files whose items read like what `man -k` and a list of installed packages
// give (descriptions such as "convert PostScript files to PDF", commands such as
// "pdfconv --quiet"), generated from a fixed seed, the same lines for fzf ("description TAB
// command"), and the list of the LIST.TV paths for the floor. Then R + 1 rounds (the first a
// warm-up), each of one run of every case, interleaved:
//
// - floor: FLOOR_READ (bench/tools/floor_read.c) on a pseudo-terminal, timed from the key to its
//   "done": stat, open, one read and close of every LIST.TV, one after the other;
// - tavorin-menu on a pseudo-terminal of 80 x 25: past the splash, Alt-F until the Find window is
//   shown (first Find), then the queries typed a key at a time (each key timed from its write to
//   the last byte of the frame that shows its result), then Backspace back to nothing (timed the
//   same way), Esc, and Alt-F again (re-Find, nothing changed);
// - fzf --exact with the lines on standard input: the same keys, each timed from its write to the
//   last byte of the frame that shows its count.
//
// A key's frame is known by what it shows, read from the output by a terminal interpreter: the
// count of items that hold every word, worked out here from the generated items. Memory: VmRSS
// before Find opens, the peak (VmHWM) while it is open, VmRSS after Esc; fzf's peak. Bytes: what
// tavorin-menu wrote for each key against the least a renderer could write for the cells whose
// look changed (tests/support/terminal_grid.h). Prints a table per size, medians over the rounds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/list_codec.h"
#include "support/pty_driver.h"
#include "support/terminal_grid.h"

namespace {

using tavorin::test::PtyClock;
using tavorin::test::PtyDriver;
using tavorin::test::PtyLaunch;
using tavorin::test::TermAttributes;
using tavorin::test::TerminalGrid;

// ---------------------------------------------------------------------------------------------
// The generated tree.

// splitmix64: the same items on every machine.
struct Random {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  template <std::size_t N>
  const char* pick(const char* const (&words)[N]) {
    return words[below(N)];
  }
};

constexpr const char* kVerbs[] = {
    "list",   "display", "show",    "print",   "convert",  "create",    "remove",    "change",
    "set",    "query",   "manage",  "monitor", "control",  "configure", "compress",  "extract",
    "search", "find",    "compare", "edit",    "view",     "format",    "check",     "verify",
    "build",  "install", "update",  "mount",   "send",     "receive",   "translate", "encode",
    "decode", "sort",    "merge",   "split",   "scan",     "trace",     "debug",     "test",
    "run",    "start",   "stop",    "copy",    "move",     "rename",    "link",      "report",
    "record", "play",    "watch",   "filter",  "generate", "validate",  "render",    "resize",
};
constexpr const char* kObjects[] = {
    "file",         "files",      "directory", "contents",   "process",     "processes", "user",
    "users",        "group",      "password",  "network",    "interface",   "address",   "route",
    "packets",      "disk",       "partition", "filesystem", "archive",     "archives",  "image",
    "images",       "sound",      "font",      "fonts",      "printer",     "jobs",      "queue",
    "service",      "daemon",     "kernel",    "module",     "device",      "terminal",  "window",
    "session",      "messages",   "mail",      "calendar",   "documents",   "text",      "lines",
    "characters",   "bytes",      "blocks",    "tables",     "database",    "records",   "keys",
    "certificates", "signatures", "packages",  "libraries",  "headers",     "sources",   "patches",
    "logs",         "events",     "timers",    "sockets",    "connections", "streams",   "buffers",
};
constexpr const char* kAdjectives[] = {
    "simple",      "fast",      "small",   "secure",      "graphical", "interactive", "portable",
    "lightweight", "modern",    "minimal", "extensible",  "parallel",  "remote",      "local",
    "virtual",     "temporary", "shared",  "static",      "standard",  "alternative", "compressed",
    "encrypted",   "binary",    "plain",   "incremental", "recursive", "colourful",   "scriptable",
};
constexpr const char* kTopics[] = {
    "GNOME",   "KDE",     "X11",        "Wayland", "SQL",  "HTTP",   "TLS",    "USB",  "Bluetooth",
    "Unicode", "PDF",     "PostScript", "JPEG",    "PNG",  "XML",    "JSON",   "YAML", "Python",
    "Perl",    "Ruby",    "Java",       "Lua",     "Tcl",  "OpenGL", "Vulkan", "ALSA", "PulseAudio",
    "SSH",     "DNS",     "LDAP",       "IMAP",    "SMTP", "NFS",    "Samba",  "ZFS",  "Btrfs",
    "ext4",    "systemd", "D-Bus",      "CUPS",    "TeX",  "Emacs",  "Vim",    "Git",  "GTK",
    "Qt",      "SDL",     "FFmpeg",     "MIDI",    "IPv6", "ACPI",   "PCI",    "LVM",  "RAID",
};
constexpr const char* kStems[] = {
    "ar",   "chi",   "ver",   "net",  "mon",  "zip",   "tar",   "sed",  "awk",  "core", "util",
    "conf", "mail",  "view",  "edit", "snd",  "pulse", "alsa",  "gtk",  "qt",   "ssl",  "curl",
    "ssh",  "disk",  "mount", "font", "pdf",  "png",   "jpeg",  "xml",  "json", "yaml", "http",
    "dns",  "tcp",   "usb",   "pci",  "acpi", "cron",  "log",   "sys",  "init", "boot", "grub",
    "vim",  "nano",  "less",  "find", "grep", "diff",  "patch", "make", "gcc",  "lvm",  "git",
    "lua",  "tcl",   "perl",  "ruby", "py",   "rust",  "go",    "node", "java", "sql",  "lite",
    "db",   "cache", "proxy", "dump", "scan", "trace", "top",   "stat", "info", "tool",
};
constexpr const char* kPrefixes[] = {"",  "",   "",      "lib",   "x",       "g",
                                     "k", "py", "perl-", "node-", "golang-", "r-cran-"};
constexpr const char* kSuffixes[] = {"",     "",     "",        "",        "-utils",  "-tools",
                                     "-dev", "-doc", "-common", "-data",   "2",       "3",
                                     "d",    "ctl",  "-bin",    "-client", "-server", "-gtk"};
constexpr const char* kOptions[] = {"--help",
                                    "--verbose",
                                    "--quiet",
                                    "-v",
                                    "-r",
                                    "--all",
                                    "-l",
                                    "--color",
                                    "-n 10",
                                    "--recursive",
                                    "--config ~/.config",
                                    "-f",
                                    "--list",
                                    "--daemon",
                                    "-x"};
constexpr const char* kFileArgs[] = {"~/notes.txt", "/var/log/syslog", "*.tar.gz", "README",
                                     "/etc/fstab",  "~/Music",         ".",        "/dev/sda"};
constexpr const char* kCategories[] = {
    "Archives",
    "Networking",
    "Graphics",
    "Sound and video",
    "Development",
    "Editors",
    "System administration",
    "Mail",
    "Office",
    "Games",
    "Science",
    "Databases",
    "Fonts",
    "Documentation",
    "Libraries",
    "Shells",
    "Utilities",
    "Web",
    "Printing",
    "Security",
    "Kernel",
    "Virtualisation",
    "Backups",
    "Terminals",
};

std::string programName(Random& r) {
  std::string name = r.pick(kPrefixes);
  name += r.pick(kStems);
  if (r.below(2) == 0) name += r.pick(kStems);
  name += r.pick(kSuffixes);
  return name;
}

// A description as man -k or a package list gives one.
std::string description(Random& r, const std::string& program) {
  char text[160];
  switch (r.below(8)) {
    case 0:
      std::snprintf(text, sizeof text, "%s %s %s", r.pick(kVerbs), r.pick(kObjects),
                    r.pick(kObjects));
      break;
    case 1:
      std::snprintf(text, sizeof text, "%s %s files to %s", r.pick(kVerbs), r.pick(kTopics),
                    r.pick(kTopics));
      break;
    case 2:
      std::snprintf(text, sizeof text, "%s %s for %s", r.pick(kAdjectives), r.pick(kObjects),
                    r.pick(kTopics));
      break;
    case 3:
      std::snprintf(text, sizeof text, "library for %s %s (%s)", r.pick(kTopics), r.pick(kObjects),
                    r.pick(kAdjectives));
      break;
    case 4:
      std::snprintf(text, sizeof text, "development files for %s", program.c_str());
      break;
    case 5:
      std::snprintf(text, sizeof text, "%s and %s %s of the %s", r.pick(kVerbs), r.pick(kVerbs),
                    r.pick(kObjects), r.pick(kObjects));
      break;
    case 6:
      std::snprintf(text, sizeof text, "%s %s - %s %s", r.pick(kTopics), r.pick(kObjects),
                    r.pick(kAdjectives), "version");
      break;
    default:
      std::snprintf(text, sizeof text, "%s %s %s in %s", r.pick(kVerbs), r.pick(kAdjectives),
                    r.pick(kObjects), r.pick(kTopics));
      break;
  }
  return text;
}

std::string command(Random& r, const std::string& program) {
  std::string c = r.below(5) == 0 ? "/usr/bin/" + program : program;
  const std::size_t parts = r.below(3);
  for (std::size_t i = 0; i < parts; ++i) c += std::string(" ") + r.pick(kOptions);
  if (r.below(3) == 0) c += std::string(" ") + r.pick(kFileArgs);
  return c;
}

struct GeneratedItem {
  std::string description, command;
};

struct Tree {
  std::string dir;
  std::vector<GeneratedItem> items;  // every item, for the counts
  std::vector<std::string> listFiles;
  std::string linesFile, pathsFile;
};

void put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// size / 100 menus of 100 items, breadth first, each with as many sub-menus (up to 10, at random
// slots) as the count still allows.
Tree generateTree(const std::string& work, const std::string& build, std::size_t size) {
  Tree t;
  t.dir = work + "/tree-" + std::to_string(size);
  ::mkdir(t.dir.c_str(), 0755);
  const std::size_t menus = std::max<std::size_t>(1, size / 100);
  Random r{size * 7919};
  std::deque<std::string> queue{""};
  std::size_t made = 1;
  while (!queue.empty()) {
    const std::string path = queue.front();
    queue.pop_front();
    const std::size_t subMenus = std::min<std::size_t>(10, menus - made);
    made += subMenus;
    std::vector<bool> opens(100, false);
    for (std::size_t k = 0; k < subMenus;) {
      const std::size_t slot = r.below(100);
      if (!opens[slot]) opens[slot] = true, ++k;
    }
    tavorin::SessionState st;
    for (int i = 1; i <= 100; ++i) {
      GeneratedItem item;
      if (opens[static_cast<std::size_t>(i - 1)]) {
        item.description = r.pick(kCategories);
        const std::string sub = path + (path.empty() ? "" : "/") + [&] {
          char name[8];
          std::snprintf(name, sizeof name, "%03d", st.item(i).number);
          return std::string(name);
        }();
        queue.push_back(sub);
      } else {
        const std::string program = programName(r);
        item.description = description(r, program);
        item.command = command(r, program);
      }
      st.item(i).description.assign(item.description);
      st.item(i).command.assign(item.command);
      t.items.push_back(item);
    }
    const std::string dir = t.dir + (path.empty() ? "" : "/" + path);
    ::mkdir(dir.c_str(), 0755);
    put(dir + "/LIST.TV", tavorin::encodeList(st));
    t.listFiles.push_back(dir + "/LIST.TV");
  }
  for (const char* name : {"color.tv", "help.tv"}) {
    std::ifstream in(build + "/" + name, std::ios::binary);
    put(t.dir + "/" + name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  t.linesFile = work + "/lines-" + std::to_string(size) + ".txt";
  t.pathsFile = work + "/paths-" + std::to_string(size) + ".txt";
  std::string lines, paths;
  for (const GeneratedItem& item : t.items) lines += item.description + "\t" + item.command + "\n";
  for (const std::string& f : t.listFiles) paths += f + "\n";
  put(t.linesFile, lines);
  put(t.pathsFile, paths);
  return t;
}

// ---------------------------------------------------------------------------------------------
// The keys and what each must show.

// Queries of words from the items, typed a letter at a time and taken back a letter at a time.
const std::vector<std::string>& queries() {
  static const std::vector<std::string> q = {"list dir",  "lib dev", "e",           "conf net",
                                             "send mail", "zip",     "python files"};
  return q;
}

struct Key {
  std::string bytes;
  std::string query;  // after the key
  bool backspace = false;
  long count = 0;  // items holding every word of the query
};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> wordsOf(const std::string& query) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = query.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = std::min(query.find(' ', at), query.size());
    words.push_back(upper(query.substr(at, end - at)));
    at = end;
  }
  return words;
}

std::vector<Key> keysFor(const Tree& tree) {
  std::vector<std::string> folded;
  folded.reserve(tree.items.size());
  for (const GeneratedItem& item : tree.items)
    folded.push_back(upper(item.description) + '\n' + upper(item.command));
  std::map<std::string, long> counted;
  const auto count = [&](const std::string& query) {
    auto it = counted.find(query);
    if (it != counted.end()) return it->second;
    const std::vector<std::string> words = wordsOf(query);
    long n = 0;
    for (const std::string& text : folded) {
      bool all = true;
      for (const std::string& w : words) all = all && text.find(w) != std::string::npos;
      n += all ? 1 : 0;
    }
    return counted[query] = n;
  };
  std::vector<Key> keys;
  for (const std::string& q : queries()) {
    for (std::size_t n = 1; n <= q.size(); ++n)
      keys.push_back({q.substr(n - 1, 1), q.substr(0, n), false, count(q.substr(0, n))});
    for (std::size_t n = q.size(); n-- > 0;)
      keys.push_back({"\x7f", q.substr(0, n), true, n == 0 ? 0 : count(q.substr(0, n))});
  }
  return keys;
}

// FIND_KEYS_VERBOSE set: every key's time on the standard error.
bool verbose() {
  static const bool on = std::getenv("FIND_KEYS_VERBOSE") != nullptr;
  return on;
}

bool hasWords(const std::string& query) {
  return query.find_first_not_of(' ') != std::string::npos;
}

// ---------------------------------------------------------------------------------------------
// Driving a program.

constexpr int kLimitMs = 60000;
constexpr int kQuietMs = 15;
// tavorin-menu writes a frame at once: its bytes arrive together.
constexpr int kBurstGapMs = 2;

double msBetween(PtyClock::time_point a, PtyClock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// A program on its terminal, its output applied to a grid as it comes.
struct Screen {
  PtyDriver pty;
  TerminalGrid grid{25, 80};
  std::size_t applied = 0;

  bool start(PtyLaunch launch) {
    std::string error;
    if (!pty.start(launch, error)) {
      std::fprintf(stderr, "find-keys: %s\n", error.c_str());
      return false;
    }
    return true;
  }
  void apply() {
    grid.feed(std::string_view(pty.output()).substr(applied));
    applied = pty.output().size();
  }
  bool shows(const std::function<bool(const TerminalGrid&)>& done) {
    apply();
    return done(grid);
  }
  // Reads until the grid shows what done looks for.
  bool waitFor(const std::function<bool(const TerminalGrid&)>& done) {
    const auto deadline = PtyClock::now() + std::chrono::milliseconds(kLimitMs);
    while (!shows(done)) {
      if (PtyClock::now() > deadline || !pty.running()) {
        std::fprintf(stderr, "find-keys: the screen was\n");
        for (int row = 1; row <= grid.rows(); ++row)
          std::fprintf(stderr, "|%s|\n", grid.text(row).c_str());
        return false;
      }
      pty.pause(1);
    }
    return true;
  }
  bool waitForText(const std::string& text) {
    return waitFor([&text](const TerminalGrid& g) {
      for (int row = 1; row <= g.rows(); ++row)
        if (g.text(row).find(text) != std::string::npos) return true;
      return false;
    });
  }
  // Writes bytes and waits until the grid shows what done looks for; the frame is that output
  // and what follows it with gaps of at most burstGapMs (the rest, such as the clock's tick, is
  // not the key's). The time from the write to the frame's last byte, or -1; written: its bytes.
  // The grid is left as the frame made it.
  double timed(const std::string& bytes, const std::function<bool(const TerminalGrid&)>& done,
               std::size_t* written = nullptr, int burstGapMs = kBurstGapMs) {
    pty.pause(0);
    apply();
    pty.clearOutput();
    applied = 0;
    const auto sent = PtyClock::now();
    if (!pty.send(bytes)) return -1;
    // Every key changes something (the cursor at least), so the frame has at least one byte.
    if (!waitFor([&](const TerminalGrid& g) { return !pty.output().empty() && done(g); }))
      return -1;
    auto frameEnd = pty.lastOutputAt();
    std::size_t frameBytes = pty.output().size();
    for (;;) {
      pty.pause(burstGapMs);
      if (pty.output().size() == frameBytes) break;
      frameEnd = pty.lastOutputAt();
      frameBytes = pty.output().size();
    }
    grid.feed(std::string_view(pty.output()).substr(applied, frameBytes - applied));
    applied = frameBytes;
    if (written != nullptr) *written = frameBytes;
    pty.pause(kQuietMs);  // what comes after the frame is applied before the next key
    return msBetween(sent, frameEnd);
  }
};

bool rowHas(const TerminalGrid& g, int row, const std::string& text) {
  return g.text(row).find(text) != std::string::npos;
}

// Whether the row holds text at its start and nothing after it.
bool rowIs(const TerminalGrid& g, int row, const std::string& text) {
  const std::string shown = g.text(row);
  return shown.compare(0, text.size(), text) == 0 &&
         shown.find_first_not_of(' ', text.size()) == std::string::npos;
}

std::string itemsText(long n) {
  return " " + std::to_string(n) + (n == 1 ? " item " : " items ");
}

struct Figures {
  std::map<std::string, std::vector<double>> values;
  void add(const std::string& name, double v) { values[name].push_back(v); }
  double median(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end() || it->second.empty()) return -1;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }
};

double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? -1 : sum / static_cast<double>(v.size());
}
double worst(const std::vector<double>& v) {
  return v.empty() ? -1 : *std::max_element(v.begin(), v.end());
}

bool floorRun(const Tree& tree, const std::string& floorProgram, Figures& f) {
  Screen s;
  PtyLaunch launch;
  launch.argv = {floorProgram, tree.pathsFile};
  if (!s.start(launch) || !s.waitForText("ready")) return false;
  const double ms = s.timed("x", [](const TerminalGrid& g) {
    for (int row = 1; row <= 25; ++row)
      if (rowHas(g, row, "done")) return true;
    return false;
  });
  if (ms < 0 || s.pty.output().find("failed") != std::string::npos) return false;
  f.add("floor", ms);
  return true;
}

// The caption of the Find window: row 17 on the default layout.
constexpr int kCaptionRow = 17, kQueryRow = 24;

bool tavorinRun(const Tree& tree, const std::string& build, const std::vector<Key>& keys,
                Figures& f) {
  Screen s;
  PtyLaunch launch;
  launch.argv = {build + "/tavorin-menu"};
  launch.dir = tree.dir;
  launch.setVariables = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  if (!s.start(launch) || !s.waitForText("Press any key")) return false;
  if (s.timed(" ", [](const TerminalGrid& g) { return rowHas(g, 4, " List "); }) < 0) return false;
  s.pty.pause(100);
  f.add("rss_before", static_cast<double>(s.pty.statusKb("VmRSS:")));
  const auto findShown = [](const TerminalGrid& g) {
    return rowHas(g, kQueryRow, "Find:") && rowHas(g, kCaptionRow + 1, "Type words");
  };
  const double first = s.timed(
      "\x1b"
      "f",
      findShown);
  if (first < 0) return false;
  f.add("first", first);
  std::vector<double> letters, backspaces;
  double bytes = 0, least = 0;
  for (const Key& k : keys) {
    const TerminalGrid before = s.grid;
    const TermAttributes pen = s.grid.pen();
    const std::string caption = itemsText(k.count);
    std::size_t written = 0;
    const double ms = s.timed(
        k.bytes,
        [&](const TerminalGrid& g) {
          if (!rowIs(g, kQueryRow, " Find: " + k.query)) return false;
          if (!hasWords(k.query)) return rowHas(g, kCaptionRow + 1, "Type words");
          return rowHas(g, kCaptionRow, caption);
        },
        &written);
    if (ms < 0) {
      std::fprintf(stderr, "find-keys: tavorin-menu did not show %ld items for \"%s\"\n", k.count,
                   k.query.c_str());
      return false;
    }
    (k.backspace ? backspaces : letters).push_back(ms);
    if (verbose()) std::fprintf(stderr, "tavorin \"%s\" %.2f ms\n", k.query.c_str(), ms);
    bytes += static_cast<double>(written);
    const std::size_t leastHere = tavorin::test::leastBytesBetween(before, s.grid, pen);
    least += static_cast<double>(leastHere);
    if (verbose()) {
      std::string shown;
      for (const char c : s.pty.output().substr(0, written))
        shown += c == '\x1b' ? std::string("\\e") : std::string(1, c);
      std::fprintf(stderr, "  %zu bytes, least %zu: %s\n", written, leastHere, shown.c_str());
    }
  }
  f.add("key_mean", mean(letters));
  f.add("key_worst", worst(letters));
  f.add("backspace_mean", mean(backspaces));
  f.add("backspace_worst", worst(backspaces));
  f.add("bytes_per_key", bytes / static_cast<double>(keys.size()));
  f.add("least_per_key", least / static_cast<double>(keys.size()));
  f.add("rss_during", static_cast<double>(s.pty.statusKb("VmHWM:")));
  const auto findGone = [](const TerminalGrid& g) { return !rowHas(g, kQueryRow, "Find:"); };
  if (s.timed("\x1b", findGone) < 0) return false;
  s.pty.pause(300);
  f.add("rss_after", static_cast<double>(s.pty.statusKb("VmRSS:")));
  const double again = s.timed(
      "\x1b"
      "f",
      findShown);
  if (again < 0) return false;
  f.add("again", again);
  return true;
}

bool fzfRun(const Tree& tree, const std::vector<Key>& keys, Figures& f) {
  Screen s;
  PtyLaunch launch;
  launch.argv = {"fzf", "--exact"};
  launch.inputFile = tree.linesFile;
  launch.setVariables = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                         "FZF_DEFAULT_OPTS="};
  if (!s.start(launch)) return false;
  // fzf's prompt is the bottom row, its count (" 12/1000 ") the row above.
  const std::string total = std::to_string(tree.items.size());
  const auto counted = [&](long n, const std::string& query) {
    const std::string text = " " + std::to_string(n) + "/" + total + " ";
    return [text, query](const TerminalGrid& g) {
      return rowIs(g, 25, "> " + query) && rowHas(g, 24, text);
    };
  };
  if (!s.waitFor(counted(static_cast<long>(tree.items.size()), ""))) return false;
  f.add("fzf_loaded", msBetween(s.pty.startedAt(), s.pty.lastOutputAt()));
  s.pty.pause(100);
  std::vector<double> letters, backspaces;
  double bytes = 0;
  // fzf may show the query before its count, and draw a frame in several writes; where the count
  // stays the same from one key to the next, only quiet tells that the frame is complete, so the
  // gap waited for is well above the slowest key so far.
  int quietMs = kQuietMs;
  for (const Key& k : keys) {
    std::size_t written = 0;
    const double ms = s.timed(
        k.bytes,
        counted(hasWords(k.query) ? k.count : static_cast<long>(tree.items.size()), k.query),
        &written, quietMs);
    quietMs = std::max(quietMs, static_cast<int>(2 * ms) + 5);
    if (ms < 0) {
      std::fprintf(stderr, "find-keys: fzf did not show %ld for \"%s\"\n", k.count,
                   k.query.c_str());
      return false;
    }
    (k.backspace ? backspaces : letters).push_back(ms);
    if (verbose()) std::fprintf(stderr, "fzf \"%s\" %.2f ms\n", k.query.c_str(), ms);
    bytes += static_cast<double>(written);
  }
  f.add("fzf_key_mean", mean(letters));
  f.add("fzf_key_worst", worst(letters));
  f.add("fzf_backspace_mean", mean(backspaces));
  f.add("fzf_bytes_per_key", bytes / static_cast<double>(keys.size()));
  f.add("fzf_rss", static_cast<double>(s.pty.statusKb("VmHWM:")));
  return true;
}

std::string ratio(double a, double b) {
  if (a < 0 || b <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", a / b);
  return text;
}

void report(std::size_t size, std::size_t menus, const Figures& f, bool withFzf) {
  const auto m = [&f](const char* name) { return f.median(name); };
  std::printf("\n%zu items, %zu menus (medians of %zu rounds)\n", size, menus,
              f.values.count("first") ? f.values.at("first").size() : 0);
  std::printf("  %-34s %10s %10s %8s\n", "", "tavorin", withFzf ? "fzf" : "", "ratio");
  std::printf("  %-34s %8.2f ms %10s %8s\n", "read floor (stat, open, read)", m("floor"), "", "");
  std::printf("  %-34s %8.2f ms %10s %8s  (to the floor)\n", "first Find", m("first"), "",
              ratio(m("first"), m("floor")).c_str());
  std::printf("  %-34s %8.2f ms %10s %8s  (to the floor)\n", "re-Find, nothing changed", m("again"),
              "", ratio(m("again"), m("floor")).c_str());
  if (withFzf)
    std::printf("  %-34s %10s %7.1f ms\n", "fzf: start until every line is in", "",
                m("fzf_loaded"));
  const auto row = [&](const char* what, const char* ours, const char* theirs, const char* unit) {
    const double a = m(ours), b = withFzf ? m(theirs) : -1;
    const int decimals = std::strcmp(unit, "kB") == 0 ? 0 : 2;
    std::printf("  %-34s %8.*f %s %8.*f %s %8s\n", what, decimals, a, unit, decimals, b, unit,
                ratio(a, b).c_str());
  };
  row("keystroke, mean", "key_mean", "fzf_key_mean", "ms");
  row("keystroke, worst", "key_worst", "fzf_key_worst", "ms");
  row("Backspace, mean", "backspace_mean", "fzf_backspace_mean", "ms");
  std::printf("  %-34s %8.2f ms\n", "Backspace, worst", m("backspace_worst"));
  std::printf("  %-34s %7.0f kB\n", "resident before Find", m("rss_before"));
  row("resident during Find (peak)", "rss_during", "fzf_rss", "kB");
  std::printf("  %-34s %7.0f kB %+10.0f kB  (to before Find)\n", "resident after Find closed",
              m("rss_after"), m("rss_after") - m("rss_before"));
  std::printf("  %-34s %8.0f B  %8.0f B  %8s  (least for the changed cells: %.0f B, %s)\n",
              "bytes per key", m("bytes_per_key"), withFzf ? m("fzf_bytes_per_key") : -1.0, "",
              m("least_per_key"), ratio(m("bytes_per_key"), m("least_per_key")).c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string build, work, floorProgram;
  std::vector<std::size_t> sizes = {1000, 10000, 100000, 1000000};
  int rounds = 5;
  std::size_t generateOnly = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--build")
      build = v;
    else if (a == "--work")
      work = v;
    else if (a == "--floor")
      floorProgram = v;
    else if (a == "--generate")
      generateOnly = std::stoul(v);
    else if (a == "--rounds")
      rounds = std::atoi(v.c_str());
    else if (a == "--sizes") {
      sizes.clear();
      for (std::size_t at = 0; at < v.size();) {
        const std::size_t end = std::min(v.find(',', at), v.size());
        sizes.push_back(std::stoul(v.substr(at, end - at)));
        at = end + 1;
      }
    }
  }
  if (generateOnly > 0 && !build.empty() && !work.empty()) {
    std::printf("%s\n", generateTree(work, build, generateOnly).dir.c_str());
    return 0;
  }
  if (build.empty() || work.empty() || floorProgram.empty() || rounds < 1) {
    std::fprintf(stderr,
                 "usage: find-keys --build DIR --work DIR --floor FLOOR_READ [--sizes N,...] "
                 "[--rounds R]\n");
    return 2;
  }
  for (std::string* dir : {&build, &work, &floorProgram}) {
    char* real = ::realpath(dir->c_str(), nullptr);
    if (real != nullptr) *dir = real;
    std::free(real);
  }
  const bool withFzf = std::system("command -v fzf >/dev/null 2>&1") == 0;
  if (!withFzf) std::printf("fzf is not installed: its column is left out\n");
  for (const std::size_t size : sizes) {
    const Tree tree = generateTree(work, build, size);
    const std::vector<Key> keys = keysFor(tree);
    Figures f;
    for (int round = 0; round <= rounds; ++round) {
      Figures warmUp;
      Figures& target = round == 0 ? warmUp : f;
      if (!floorRun(tree, floorProgram, target)) return std::fprintf(stderr, "floor failed\n"), 1;
      if (!tavorinRun(tree, build, keys, target))
        return std::fprintf(stderr, "tavorin-menu failed\n"), 1;
      if (withFzf && !fzfRun(tree, keys, target)) return std::fprintf(stderr, "fzf failed\n"), 1;
    }
    report(size, tree.listFiles.size(), f, withFzf);
    std::string rm = "rm -rf '" + tree.dir + "' '" + tree.linesFile + "' '" + tree.pathsFile + "'";
    (void)!std::system(rm.c_str());
  }
  return 0;
}
