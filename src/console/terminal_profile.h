// What Tavorin assumes about the terminal it runs in, from TERM, COLORTERM, NO_COLOR and the
// locale (no terminfo library): colour or not, 24-bit colour, UTF-8 or ASCII, the keypad scheme,
// whether it reports the mouse (TAVORIN_MOUSE=0 turns that off), and which mode sequences it
// takes.
//
// GNU screen, once a program asks it for mouse reports, holds a lone Esc until the next byte
// arrives (any of the modes 9, 1000, 1002, 1003), so that Esc acts only with the next key and
// then reads as Alt with that key. Inside screen the mouse is therefore left off unless
// TAVORIN_MOUSE turns it on.
#pragma once

#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/key_table.h"

namespace tavorin {

struct TerminalEnvironment {
  std::string_view term;        // TERM
  std::string_view colorTerm;   // COLORTERM
  std::string_view noColor;     // NO_COLOR (set and non-empty: no colour)
  std::string_view codeset;     // nl_langinfo(CODESET) in the user's LC_CTYPE
  std::string_view localeName;  // the user's LC_CTYPE locale name ("ja_JP.UTF-8")
  std::string_view mouse{};     // TAVORIN_MOUSE: "0", "off" or "no" turns the mouse off, "1",
                                // "on" or "yes" turns it on wherever the terminal can report it
  std::string_view screenSession{};  // STY: set inside a GNU screen session
  std::string_view tmux{};           // TMUX: set inside a tmux session
};

struct TerminalProfile {
  bool colour = true;
  bool trueColour = false;
  Charset input = Charset::Utf8;   // what typed bytes are
  Charset glyphs = Charset::Utf8;  // how code page 437 glyphs are written
  bool linuxConsole = false;       // no alternate screen, no DECSCUSR, no kitty or xterm-only modes
  bool mouse = true;  // button and drag reports in the SGR form (modes 1000, 1002, 1006)
  KeypadScheme keypad = KeypadScheme::Xterm;
};

// False (with reason) when TERM names no full-screen terminal (unset or "dumb").
bool fullScreenTerminal(std::string_view term, const char*& reason);

TerminalProfile profileFor(const TerminalEnvironment& env);

// What gives such a terminal its normal modes back: colours, cursor (its shape too, withShape),
// mouse reports, bracketed paste, the keyboard modes, autowrap and the normal screen.
std::string restoreSequence(const TerminalProfile& p, bool withShape);

// The codeset a locale name tells by itself: the part after its dot ("UTF-8" of "en_US.UTF-8",
// without an "@modifier"), or the ASCII of "C" and "POSIX". False when only the locale's own data
// can tell ("en_US", "de_DE@euro").
bool codesetOfLocaleName(std::string_view name, std::string_view& codeset);

}  // namespace tavorin
