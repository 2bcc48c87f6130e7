// tavorin-data: builds color.tv, help.tv and the starter menu from their readable sources, and
// dumps color.tv and help.tv back to the readable form. A dump builds back to the same bytes.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/item_list.h"
#include "data_tool.h"

namespace {

using namespace tavorin;
using namespace tavorin::data;

constexpr const char* kUsage =
    "Usage: tavorin-data COMMAND ARGUMENTS\n"
    "\n"
    "  build-color SRC OUT   compile a readable colour scheme and prompt file to color.tv\n"
    "  build-help SRC OUT    compile readable help texts to help.tv\n"
    "  build-menu SRC DIR    write the menu tree of SRC as DIR/LIST.TV and DIR/NNN/LIST.TV\n"
    "  dump-color FILE       print color.tv in readable form\n"
    "  dump-help FILE        print help.tv in readable form\n"
    "  --help                show this text\n"
    "\n"
    "The readable formats are described at the top of the files in data/ and in\n"
    "data/README.md. Errors name the file and line; the exit status is then 1.\n";

// Returns the exit status, so a caller can report and leave in one statement.
int fail(const std::string& message) {
  std::fprintf(stderr, "tavorin-data: %s\n", message.c_str());
  return 1;
}

int failAt(const std::string& file, const SourceError& error) {
  return fail(file + (error.line > 0 ? ":" + std::to_string(error.line) : "") + ": " + error.text);
}

// Sets status only when it returns false. The path "-" reads the standard input, so every command
// can take its input from a pipe.
bool readSource(const std::string& path, std::string& text, int& status) {
  std::string reason;
  if (readWholeFile(path, text, reason)) return true;
  status = fail(reason);
  return false;
}

int writeOutput(const std::string& path, std::string_view bytes) {
  std::string reason;
  return writeFileSafely(path, bytes, reason) ? 0 : fail(reason);
}

// Parses, encodes and checks in memory first, so a source with an error leaves an existing output
// file untouched.
int buildColor(const std::string& src, const std::string& out) {
  std::string text;
  int status = 0;
  if (!readSource(src, text, status)) return status;
  ColorSource source;
  SourceError error;
  if (!parseColorSource(text, source, error)) return failAt(src, error);
  const std::string bytes = encodeColorFile(source);
  ColorSource check;
  std::string reason;
  // Decodes the fresh bytes again as a check that the reader accepts them. A failure here belongs
  // to no single line, so only the file is named.
  if (!decodeColorFile(bytes, check, reason)) return fail(src + ": " + reason);
  return writeOutput(out, bytes);
}

// Unlike buildColor it has no decoding step; encodeHelpFile reports its own failures, and the
// output is written only after it succeeds.
int buildHelp(const std::string& src, const std::string& out) {
  std::string text;
  int status = 0;
  if (!readSource(src, text, status)) return status;
  HelpSource source;
  SourceError error;
  if (!parseHelpSource(text, source, error)) return failAt(src, error);
  std::string bytes, reason;
  if (!encodeHelpFile(source, bytes, reason)) return fail(src + ": " + reason);
  return writeOutput(out, bytes);
}

// The whole source is parsed before the first file is written. Each file is then replaced on its
// own, so a write error halfway leaves the menus before it already in place.
int buildMenu(const std::string& src, const std::string& dir) {
  std::string text;
  int status = 0;
  if (!readSource(src, text, status)) return status;
  std::vector<MenuFile> menus;
  SourceError error;
  if (!parseMenuSource(text, menus, error)) return failAt(src, error);
  for (const auto& menu : menus) {
    std::string path = dir;
    // Each number of the path adds one directory level: path 1.3 ends two levels below dir, and
    // the empty path of the top menu is dir itself.
    for (int n : menu.path) path += "/" + std::string(subMenuDirName(n).view());
    std::string reason;
    // The directory has to exist before the write, because the temporary file is created beside
    // the target.
    if (!makeDirectories(path, reason)) return fail(reason);
    if (const int s = writeOutput(path + "/LIST.TV", menu.bytes); s != 0) return s;
  }
  return 0;
}

int dumpColor(const std::string& file) {
  std::string bytes, reason;
  int status = 0;
  if (!readSource(file, bytes, status)) return status;
  ColorSource source;
  if (!decodeColorFile(bytes, source, reason)) return fail(file + ": " + reason);
  std::fputs(dumpColorSource(source).c_str(), stdout);
  return 0;
}

int dumpHelp(const std::string& file) {
  std::string bytes, reason;
  int status = 0;
  if (!readSource(file, bytes, status)) return status;
  HelpSource source;
  if (!decodeHelpFile(bytes, source, reason)) return fail(file + ": " + reason);
  // fputs stops at the first NUL byte; the dump holds none, as control bytes are written as \xHH.
  std::fputs(dumpHelpSource(source).c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The argument count must match exactly; a missing or surplus argument falls through to the
  // usage text and exit status 1.
  if (argc == 4 && command == "build-color") return buildColor(argv[2], argv[3]);
  if (argc == 4 && command == "build-help") return buildHelp(argv[2], argv[3]);
  if (argc == 4 && command == "build-menu") return buildMenu(argv[2], argv[3]);
  if (argc == 3 && command == "dump-color") return dumpColor(argv[2]);
  if (argc == 3 && command == "dump-help") return dumpHelp(argv[2]);
  std::fputs(kUsage, stderr);
  return 1;
}
