// tavorin-data: compiles the readable sources of color.tv, help.tv and menu trees to their binary
// forms, and dumps color.tv, help.tv and whole menu trees back to the readable form.
//
// Source files are line-oriented UTF-8 text (see data/README.md and tavorin(5)). Text lines start
// with "|" and run to the end of the line; their characters are stored as code page 437 bytes, and
// any byte can be written \xHH. Every check names the line at fault, so nothing is silently cut or
// dropped. A dump is checked by building it back in memory: where the file holds something the
// text cannot carry, the dump says so in a note instead of passing it off as exact.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/color_file.h"
#include "core/help_file.h"
#include "system/fixed_text.h"
#include "system/result.h"

namespace tavorin::data {

struct SourceError {
  int line = 0;  // 0: the file as a whole
  std::string text;
};
// What a build accepts but wants the user to know, by source line.
using SourceWarnings = std::vector<SourceError>;
// What a dump could not carry into the text, each naming its place in the file.
using DumpNotes = std::vector<std::string>;

// One line of a source file, numbered from 1, without its line end.
struct SourceLine {
  int number = 0;
  std::string text;
};
std::vector<SourceLine> splitLines(std::string_view file);

// The bytes a source text stands for: "\xHH" is byte HH, a UTF-8 character is its code page 437
// byte, and every other byte stands for itself. False for a character code page 437 does not have,
// for bytes that are not UTF-8, and for a line end, NUL or end-of-file mark (CR, LF, 00h, 1Ah),
// which would split or cut the lines of the files the texts end up in.
bool decodeText(const SourceLine& line, std::string_view text, std::string& out,
                SourceError& error);
// The readable form of code page 437 bytes: printable ASCII as it is, the characters above 7Fh in
// UTF-8, and control bytes (and a backslash that would read as an escape) as \xHH.
std::string encodeText(std::string_view bytes);
// True for the bytes no text may hold (see decodeText).
bool isForbiddenTextByte(char byte);
// A field's text for a dump: trailing blanks dropped (fields are blank-padded again when built), a
// forbidden byte turned into a blank with a note naming `where`, and with leadingEscape a leading
// blank written \x20, for statements whose value is trimmed when read.
std::string dumpText(std::string_view bytes, const std::string& where, DumpNotes& notes,
                     bool leadingEscape = false);

// " (as do 3 more lines)", " (as does 1 more line)", or nothing for 0, for notes that name the
// first of several places.
std::string moreText(int n, std::string_view thing);

// True when text starts with word followed by a blank or the end; rest is what follows, trimmed.
bool takeWord(std::string_view text, std::string_view word, std::string_view& rest);
// A decimal number without sign, at most 9 digits.
bool parseDecimal(std::string_view text, int& out);
// A decimal 32-bit signed number, with an optional "-".
bool parseInt32(std::string_view text, std::int32_t& out);
// The source text of a "|" line: what follows the bar, trailing blanks dropped.
std::string_view barText(std::string_view line);

// Decodes a source text, checks that it fits a field of W bytes and stores it blank-padded.
template <std::size_t W>
bool toField(const SourceLine& line, std::string_view source, FixedText<W>& out,
             std::string_view what, SourceError& error) {
  std::string text;
  if (!decodeText(line, source, text, error)) return false;
  if (text.size() > W) {
    error = {line.number, std::string(what) + " is " + std::to_string(text.size()) +
                              " characters long; at most " + std::to_string(W) + " fit"};
    return false;
  }
  out.assign(text);
  return true;
}

bool parseColorSource(std::string_view file, ColorSource& out, SourceError& error,
                      SourceWarnings& warnings);
// The readable form; notes name what the text cannot carry (bytes of records that hold nothing,
// data after the last record, forbidden bytes in texts).
std::string dumpColorSource(std::string_view fileBytes, const ColorSource& source,
                            DumpNotes& notes);

bool parseHelpSource(std::string_view file, HelpSource& out, SourceError& error,
                     SourceWarnings& warnings);
std::string dumpHelpSource(std::string_view fileBytes, const HelpSource& source, DumpNotes& notes);

// One LIST.TV of a menu tree: the item numbers of its sub-menu directories from the top menu
// (empty for the top menu; {1, 3} is 001/003) and the file's bytes.
struct MenuFile {
  std::vector<int> path;
  std::string bytes;
};
// The directory of a menu below the tree's top: "001/003" (empty for the top menu).
std::string menuDirectory(const std::vector<int>& path);

bool parseMenuSource(std::string_view file, std::vector<MenuFile>& out, SourceError& error,
                     SourceWarnings& warnings);
// The readable form of the menus (in the order given, which should be path order).
std::string dumpMenuSource(const std::vector<MenuFile>& menus, DumpNotes& notes);
// Why a LIST.TV does not come back byte for byte from the list Tavorin reads out of it; empty when
// the reason is not one of the known ones.
std::string explainListDifference(std::string_view original);

// Reading and writing whole trees. A tree is DIR/LIST.TV and DIR/NNN/.../LIST.TV, NNN the
// three-digit directory of item number NNN (001..100), down to the tenth level.
Result readMenuTree(const std::string& dir, std::vector<MenuFile>& out, DumpNotes& notes);
// The LIST.TV files of the tree now in dir, without reading them (none when dir does not exist).
Result findMenuFiles(const std::string& dir, std::vector<std::vector<int>>& out);
// Writes the menus into dir, creating it and the sub-menu directories. With `replace` the LIST.TV
// files of the old tree that menus do not have are removed afterwards (and the directories that
// leaves empty), so the tree is then exactly the one given.
Result writeMenuTree(const std::string& dir, const std::vector<MenuFile>& menus,
                     const std::vector<std::vector<int>>& replace);

// Whole-file input (a regular file or "-" for standard input, at most kMaxInputBytes) and
// crash-safe output (a temporary file beside the target, then rename; a read-only file refused).
inline constexpr std::size_t kMaxInputBytes = 16u << 20;
Result readWholeFile(const std::string& path, std::string& out);
Result writeFileSafely(const std::string& path, std::string_view bytes);

}  // namespace tavorin::data
