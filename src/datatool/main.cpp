// tavorin-data: builds color.tv, help.tv and menu trees from their readable sources, and dumps
// them back to the readable form. A dump builds back to the same bytes, or says what it could not
// carry.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data_tool.h"
#include "system/directory_listing.h"
#include "system/directory_lock.h"
#include "tavorin_version.h"

namespace {

using namespace tavorin;
using namespace tavorin::data;

// Runs one command per call: main parses the options, finds the command in kCommands, checks its
// argument count and returns the status of its run function. A build reads the source, parses it,
// prints warnings and has the encoded bytes in memory before it writes the output. A dump decodes
// the file, turns it into text, then parses and encodes that text again to compare the result with
// the original bytes. Errors and warnings go to stderr, which keeps them out of the dump text on
// stdout.
constexpr int kUsageStatus = 2;

constexpr const char* kUsage =
    "Usage: tavorin-data COMMAND ARGUMENTS\n"
    "       tavorin-data -h | --help | --version\n";

constexpr const char* kHelp =
    "Builds Tavorin's data files from readable text and dumps them back to it.\n"
    "\n"
    "  build-color SRC OUT        compile a colour scheme and prompt source to color.tv\n"
    "  build-help SRC OUT         compile help texts to help.tv\n"
    "  build-menu [--force] SRC DIR\n"
    "                             write the menu tree of SRC into DIR (DIR/LIST.TV and a\n"
    "                             LIST.TV in each sub-menu directory NNN); a tree already in\n"
    "                             DIR is replaced only with --force\n"
    "  dump-color FILE            print color.tv in readable form\n"
    "  dump-help FILE             print help.tv in readable form\n"
    "  dump-menu DIR              print the whole menu tree in DIR in readable form\n"
    "\n"
    "  --force     let build-menu replace the menu tree in DIR\n"
    "  -h, --help  show this text\n"
    "  --version   show the version\n"
    "\n"
    "SRC may be - for the standard input. A dump builds back to the same bytes; where a file\n"
    "holds something the text cannot carry, a warning names it. The formats are described in\n"
    "tavorin(5).\n"
    "\n"
    "Exit status: 0 on success (warnings included), 1 when a file is wrong or cannot be read\n"
    "or written (nothing is written then), 2 for a wrong command line.\n";

// Returns the exit status as well as printing, so a caller can end with return fail(...).
int fail(const std::string& message) {
  std::fprintf(stderr, "tavorin-data: %s\n", message.c_str());
  return 1;
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "tavorin-data: %s\nTry 'tavorin-data --help' for more information.\n",
               message.c_str());
  return kUsageStatus;
}

std::string at(const std::string& file, int line) {
  return file + (line > 0 ? ":" + std::to_string(line) : "");
}

int failAt(const std::string& file, const SourceError& error) {
  return fail(at(file, error.line) + ": " + error.text);
}

void warn(const std::string& file, const SourceWarnings& warnings) {
  for (const auto& w : warnings)
    std::fprintf(stderr, "tavorin-data: %s: warning: %s\n", at(file, w.line).c_str(),
                 w.text.c_str());
}

// The prefix is printed right against the note, so callers bring their own separator: ": " after a
// file, "/" after a menu directory.
void warn(const std::string& prefix, const DumpNotes& notes) {
  for (const auto& note : notes)
    std::fprintf(stderr, "tavorin-data: warning: %s%s\n", prefix.c_str(), note.c_str());
}

// The text a dump printed must build back; where it builds other bytes and no note says why, the
// first difference is named, so a dump is never silently inexact.
void checkRebuilt(std::string_view original, std::string_view rebuilt, DumpNotes& notes) {
  // One note is enough to skip the comparison: the difference then counts as explained.
  if (rebuilt == original || !notes.empty()) return;
  // Offset from 0 of the first differing byte. When one file is the start of the other, the loop
  // stops at the shorter length: "ABC" against "ABCD" gives 3.
  std::size_t b = 0;
  while (b < original.size() && b < rebuilt.size() && original[b] == rebuilt[b]) ++b;
  notes.push_back("the text builds a file that differs from this one at byte " + std::to_string(b));
}

// Sets status only on failure, after the message is printed; the caller then returns it unchanged.
bool readInput(const std::string& path, std::string& text, int& status) {
  const Result read = readWholeFile(path, text);
  if (!read.ok) status = fail(read.reason());
  return read.ok;
}

int writeOutput(const std::string& path, std::string_view bytes) {
  const Result written = writeFileSafely(path, bytes);
  return written.ok ? 0 : fail(written.reason());
}

int buildColor(const std::string& src, const std::string& out) {
  std::string text;
  int status = 0;
  if (!readInput(src, text, status)) return status;
  ColorSource source;
  SourceError error;
  SourceWarnings warnings;
  if (!parseColorSource(text, source, error, warnings)) return failAt(src, error);
  warn(src, warnings);
  // The encoded bytes are decoded once more before the output is touched, so a file the decoder
  // refuses is not written.
  const std::string bytes = encodeColorFile(source);
  ColorSource check;
  if (const Result r = decodeColorFile(bytes, check); !r.ok) return fail(src + ": " + r.reason());
  return writeOutput(out, bytes);
}

int buildHelp(const std::string& src, const std::string& out) {
  std::string text;
  int status = 0;
  if (!readInput(src, text, status)) return status;
  HelpSource source;
  SourceError error;
  SourceWarnings warnings;
  if (!parseHelpSource(text, source, error, warnings)) return failAt(src, error);
  warn(src, warnings);
  std::string bytes;
  // The encoder can refuse a source that parsed; the output file is not touched until the bytes
  // are complete.
  if (const Result r = encodeHelpFile(source, bytes); !r.ok) return fail(src + ": " + r.reason());
  return writeOutput(out, bytes);
}

// The state file of a menu directory holds the place the next start resumes at, with the items of
// that menu: a start after the tree was replaced would write them over the new list. So a saved
// state counts as part of the tree, and goes with it.
constexpr const char* kStateFile = "rtrn.tv";

// Parsing the source, taking the lock, listing the old tree and asking for --force all come before
// the first write. The new lists follow, and the saved state is removed last.
int buildMenu(const std::string& src, const std::string& dir, bool force) {
  std::string text;
  int status = 0;
  if (!readInput(src, text, status)) return status;
  std::vector<MenuFile> menus;
  SourceError error;
  SourceWarnings warnings;
  if (!parseMenuSource(text, menus, error, warnings)) return failAt(src, error);
  warn(src, warnings);
  // A tree in use by a run of Tavorin is not built over: the run would write its list and state
  // back over the new tree. Its lock is held until the new tree is complete.
  DirectoryLock lock;
  // Only an existing directory can be locked; when dir does not exist yet, writeMenuTree creates
  // it and no lock is taken. The lock is declared outside this block so that it lives until the
  // function returns.
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    if (const Result locked = lock.acquire(dir, -1); !locked.ok)
      return fail(locked.reason() + "; nothing was written");
  }
  // Listed once the lock is held, because this list later tells writeMenuTree which old files to
  // remove.
  std::vector<std::vector<int>> existing;
  if (const Result found = findMenuFiles(dir, existing); !found.ok) return fail(found.reason());
  const std::string state = dir + "/" + kStateFile;
  const bool hasState = namePresent(state);
  if ((!existing.empty() || hasState) && !force) {
    // Names one file as evidence. An empty path is the top menu, giving DIR/LIST.TV; {1, 3} gives
    // DIR/001/003/LIST.TV. The state file is named only when there is no list.
    const std::string first =
        existing.empty()
            ? state
            : dir + "/" + (existing.front().empty() ? "" : menuDirectory(existing.front()) + "/") +
                  "LIST.TV";
    // Files besides the one named: three lists and a state file give 3 + 1 - 1 = 3. The check
    // above guarantees at least one, so the subtraction cannot wrap below zero.
    const std::size_t more = existing.size() + (hasState ? 1 : 0) - 1;
    return fail(dir + " already holds a menu tree (" + first +
                (more > 0 ? " and " + std::to_string(more) + " more" : "") +
                "); nothing was written. Give --force to replace it");
  }
  // Without --force, existing is empty here, so there are no old lists to remove.
  if (const Result written = writeMenuTree(dir, menus, existing); !written.ok)
    return fail(written.reason());
  // Removed after the tree is written, so a failed write leaves the saved state where it was.
  if (hasState && ::unlink(state.c_str()) != 0)
    return fail("cannot remove " + state + ": " + std::strerror(errno));
  if (hasState)
    std::fprintf(stderr,
                 "tavorin-data: %s removed: it held a place in the tree replaced, so the next "
                 "start begins afresh at the top menu\n",
                 state.c_str());
  return 0;
}

// Prints a dump that builds back, with the notes on what it does not carry (rebuilt is what its
// text builds, compared with the original bytes).
int printDump(const std::string& text, std::string_view original, std::string_view rebuilt,
              const std::string& where, DumpNotes& notes) {
  // Must run before warn, since it may add the note that warn prints.
  checkRebuilt(original, rebuilt, notes);
  std::fputs(text.c_str(), stdout);
  warn(where, notes);
  return 0;
}

// A dump its own parser does not take back: a fault of the tool, not of the file.
int notBuiltBack(const std::string& where, const std::string& why) {
  return fail(where + ": internal error: the dump does not build back: " + why);
}
int notBuiltBack(const std::string& where, const SourceError& error) {
  return notBuiltBack(where, "line " + std::to_string(error.line) + ": " + error.text);
}

int dumpColor(const std::string& file) {
  std::string bytes;
  int status = 0;
  if (!readInput(file, bytes, status)) return status;
  ColorSource source;
  if (const Result r = decodeColorFile(bytes, source); !r.ok) return fail(file + ": " + r.reason());
  DumpNotes notes;
  const std::string text = dumpColorSource(bytes, source, notes);
  ColorSource again;
  SourceError error;
  // Warnings here would carry line numbers of the generated text, not places in the file, so they
  // are not printed.
  SourceWarnings ignored;
  if (!parseColorSource(text, again, error, ignored)) return notBuiltBack(file, error);
  // Encodes what was parsed from the text, not source, so that a loss in either dumping or parsing
  // shows up in the comparison.
  return printDump(text, bytes, encodeColorFile(again), file + ": ", notes);
}

int dumpHelp(const std::string& file) {
  std::string bytes;
  int status = 0;
  if (!readInput(file, bytes, status)) return status;
  HelpSource source;
  if (const Result r = decodeHelpFile(bytes, source); !r.ok) return fail(file + ": " + r.reason());
  DumpNotes notes;
  const std::string text = dumpHelpSource(bytes, source, notes);
  HelpSource again;
  SourceError error;
  SourceWarnings ignored;
  std::string rebuilt;
  if (!parseHelpSource(text, again, error, ignored)) return notBuiltBack(file, error);
  if (const Result r = encodeHelpFile(again, rebuilt); !r.ok) return notBuiltBack(file, r.reason());
  return printDump(text, bytes, rebuilt, file + ": ", notes);
}

int dumpMenu(const std::string& dir) {
  std::vector<MenuFile> menus;
  DumpNotes notes;
  if (const Result read = readMenuTree(dir, menus, notes); !read.ok) return fail(read.reason());
  const std::string text = dumpMenuSource(menus, notes);
  std::vector<MenuFile> again;
  SourceError error;
  SourceWarnings ignored;
  if (!parseMenuSource(text, again, error, ignored)) return notBuiltBack(dir, error);
  std::string original, rebuilt;
  // Joins the whole tree into one string, each file headed by its directory, so a changed path or
  // order shows as well as changed bytes. {1, 3} adds "001/003" and a line feed before its bytes.
  for (const auto& m : menus) original += menuDirectory(m.path) + "\n" + m.bytes;
  for (const auto& m : again) rebuilt += menuDirectory(m.path) + "\n" + m.bytes;
  return printDump(text, original, rebuilt, dir + "/", notes);
}

struct CommandLine {
  bool help = false, version = false, force = false;
  std::vector<std::string> words;  // the command and its arguments
};

// Options may stand before, between or after the words. Returns 0 to go on, or the usage status at
// the first unknown option.
int parseCommandLine(int argc, char** argv, CommandLine& cl) {
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A lone "-" is a word, since it names the standard input, and so is everything after "--".
    // The empty check must come before front(), which needs a character.
    if (optionsEnd || a == "-" || a.empty() || a.front() != '-')
      cl.words.push_back(a);
    else if (a == "--")
      optionsEnd = true;
    else if (a == "--help" || a == "-h")
      cl.help = true;
    else if (a == "--version")
      cl.version = true;
    else if (a == "--force" || a == "-f")
      cl.force = true;
    else
      return usageError("unknown option '" + a + "'");
  }
  return 0;
}

using Arguments = std::vector<std::string>;

struct Command {
  const char* name;
  // Exact count, checked by main before run is called, so the functions in the table can index
  // a[0] and a[1] without a check of their own.
  std::size_t arguments;
  const char* argumentNames;
  int (*run)(const Arguments& a, bool force);
};

constexpr Command kCommands[] = {
    {"build-color", 2, "SRC OUT", [](const Arguments& a, bool) { return buildColor(a[0], a[1]); }},
    {"build-help", 2, "SRC OUT", [](const Arguments& a, bool) { return buildHelp(a[0], a[1]); }},
    {"build-menu", 2, "SRC DIR",
     [](const Arguments& a, bool force) { return buildMenu(a[0], a[1], force); }},
    {"dump-color", 1, "FILE", [](const Arguments& a, bool) { return dumpColor(a[0]); }},
    {"dump-help", 1, "FILE", [](const Arguments& a, bool) { return dumpHelp(a[0]); }},
    {"dump-menu", 1, "DIR", [](const Arguments& a, bool) { return dumpMenu(a[0]); }},
};

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl;
  // The whole line is parsed first, so an unknown option fails even beside --help.
  if (const int status = parseCommandLine(argc, argv, cl); status != 0) return status;
  if (cl.help) {
    std::fputs(kUsage, stdout);
    std::fputs("\n", stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("tavorin-data %s\n%s\n", TAVORIN_VERSION, TAVORIN_COPYRIGHT);
    return 0;
  }
  if (cl.words.empty()) {
    std::fputs(kUsage, stderr);
    return usageError("no command given");
  }
  const std::string name = cl.words.front();
  const std::vector<std::string> args(cl.words.begin() + 1, cl.words.end());
  for (const Command& c : kCommands) {
    if (name != c.name) continue;
    if (args.size() != c.arguments)
      return usageError(name + " takes " + c.argumentNames + " (" + std::to_string(args.size()) +
                        " argument" + (args.size() == 1 ? "" : "s") + " given)");
    // Refused rather than ignored, though run receives the flag for every command.
    if (cl.force && name != "build-menu") return usageError("--force applies to build-menu only");
    return c.run(args, cl.force);
  }
  return usageError("unknown command '" + name + "'");
}
