// Small text helpers for reading script lines: lines, words, case-insensitive compares. Blanks
// are spaces and tabs (trimSpacesAndTabs in the text utilities trims them); letters compare
// without regard to case (ASCII only).
#pragma once

#include <string_view>
#include <vector>

namespace tavorin {

// The lines of text; a line ends at LF, and a CR just before the LF is dropped. A last line
// without LF counts; an empty text has no lines.
std::vector<std::string_view> splitLines(std::string_view text);
// text up to its first blank.
std::string_view firstWord(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// True when text starts with word (any case) and the word ends there: at the end of text, at a
// blank, or at one of the characters of delimiters.
bool startsWithWord(std::string_view text, std::string_view word, std::string_view delimiters = {});
// What "pause TEXT" shows: TEXT without the quotes around it, or the usual prompt for no TEXT.
std::string_view pausePrompt(std::string_view text);

}  // namespace tavorin
