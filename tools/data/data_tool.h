// tavorin-data: compiles the readable sources of color.tv, help.tv and the starter menu to their
// binary forms, and dumps color.tv and help.tv back to the readable form.
//
// Source files are line-oriented UTF-8 text (see data/README.md). Text lines start with "|" and run
// to the end of the line; their characters are stored as code page 437 bytes, and any byte can be
// written \xHH. Every check names the line at fault, so nothing is silently cut or dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/fixed_text.h"
#include "core/color_file.h"
#include "core/help_file.h"

namespace tavorin::data {

struct SourceError {
  int line = 0;  // 0: the file as a whole
  std::string text;
};

// One line of a source file, numbered from 1, without its line end.
struct SourceLine {
  int number = 0;
  std::string text;
};
std::vector<SourceLine> splitLines(std::string_view file);

// The bytes a source text stands for: "\xHH" is byte HH, a UTF-8 character is its code page 437
// byte, and every other byte stands for itself. False for a character code page 437 does not have
// and for bytes that are not UTF-8.
bool decodeText(const SourceLine& line, std::string_view text, std::string& out,
                SourceError& error);
// The readable form of code page 437 bytes: printable ASCII as it is, the characters above 7Fh in
// UTF-8, and control bytes (and a backslash that would read as an escape) as \xHH.
std::string encodeText(std::string_view bytes);
// A record's text for a dump: trailing blanks dropped (the record is blank-padded again when
// built).
std::string encodeTrimmed(std::string_view bytes);

std::string_view trimBlanks(std::string_view text);
// True when text starts with word followed by a blank or the end; rest is what follows, trimmed.
bool takeWord(std::string_view text, std::string_view word, std::string_view& rest);
// A decimal number without sign, at most 9 digits.
bool parseDecimal(std::string_view text, int& out);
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

bool parseColorSource(std::string_view file, ColorSource& out, SourceError& error);
std::string dumpColorSource(const ColorSource& source);

bool parseHelpSource(std::string_view file, HelpSource& out, SourceError& error);
std::string dumpHelpSource(const HelpSource& source);

// A menu of the starter tree: its path of item numbers from the top menu (empty for the top menu)
// and the bytes of its LIST.TV.
struct MenuFile {
  std::vector<int> path;
  std::string bytes;
};
bool parseMenuSource(std::string_view file, std::vector<MenuFile>& out, SourceError& error);

// Whole-file input and crash-safe output (temporary file in the same directory, then rename).
bool readWholeFile(const std::string& path, std::string& out, std::string& reason);
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& reason);
bool makeDirectories(const std::string& path, std::string& reason);

}  // namespace tavorin::data
