#include "console/terminal_profile.h"

#include <gtest/gtest.h>

namespace tavorin {
namespace {

TEST(TerminalProfile, FromTheEnvironment) {
  struct Case {
    const char *term, *colorTerm, *noColor, *codeset, *locale;
    bool colour, trueColour;
    Charset input, glyphs;
    bool linuxConsole;
    KeypadScheme keypad;
  } cases[] = {
      {"xterm-256color", "", "", "UTF-8", "C.UTF-8", true, false, Charset::Utf8, Charset::Utf8,
       false, KeypadScheme::Xterm},
      {"xterm-256color", "truecolor", "", "UTF-8", "en_US.UTF-8", true, true, Charset::Utf8,
       Charset::Utf8, false, KeypadScheme::Xterm},
      {"xterm-256color", "24bit", "1", "UTF-8", "en_US.UTF-8", false, false, Charset::Utf8,
       Charset::Utf8, false, KeypadScheme::Xterm},
      {"linux", "", "", "utf8", "de_DE.utf8", true, false, Charset::Utf8, Charset::Utf8, true,
       KeypadScheme::LinuxConsole},
      {"putty-256color", "", "", "UTF-8", "C.UTF-8", true, false, Charset::Utf8, Charset::Utf8,
       false, KeypadScheme::LinuxConsole},
      {"vt220", "", "", "ANSI_X3.4-1968", "C", false, false, Charset::Ascii, Charset::Ascii, false,
       KeypadScheme::Xterm},
      {"xterm-mono", "", "", "UTF-8", "C.UTF-8", false, false, Charset::Utf8, Charset::Utf8, false,
       KeypadScheme::Xterm},
      {"tmux-256color", "", "", "UTF-8", "ja_JP.UTF-8", true, false, Charset::Utf8, Charset::Ascii,
       false, KeypadScheme::Xterm},
      {"xterm", "", "", "ISO-8859-1", "fr_FR.ISO-8859-1", true, false, Charset::Latin1,
       Charset::Latin1, false, KeypadScheme::Xterm},
      {"xterm", "", "", "iso885915", "de_DE@euro", true, false, Charset::Latin9, Charset::Latin9,
       false, KeypadScheme::Xterm},
  };
  for (const Case& c : cases) {
    const TerminalProfile p = profileFor({c.term, c.colorTerm, c.noColor, c.codeset, c.locale});
    EXPECT_EQ(p.colour, c.colour) << c.term;
    EXPECT_EQ(p.trueColour, c.trueColour) << c.term;
    EXPECT_EQ(p.input, c.input) << c.term << " " << c.codeset;
    EXPECT_EQ(p.glyphs, c.glyphs) << c.term << " " << c.locale;
    EXPECT_EQ(p.linuxConsole, c.linuxConsole) << c.term;
    EXPECT_EQ(p.keypad, c.keypad) << c.term;
  }
  const char* reason = nullptr;
  EXPECT_FALSE(fullScreenTerminal("dumb", reason));
  EXPECT_FALSE(fullScreenTerminal("", reason));
  EXPECT_TRUE(fullScreenTerminal("screen", reason));
}

// Mouse reports are asked for wherever they cost nothing: not on the Linux console, not when
// turned off, and not inside GNU screen (which then holds a lone Esc until the next key) unless
// turned on. A tmux that calls its terminal "screen" is no GNU screen.
TEST(TerminalProfile, MouseWhereTheTerminalKeepsEscWhole) {
  struct Case {
    const char *term, *mouse, *sty, *tmux;
    bool expected;
  } cases[] = {
      {"xterm-256color", "", "", "", true},
      {"xterm-256color", "0", "", "", false},
      {"xterm-256color", "off", "", "", false},
      {"linux", "", "", "", false},
      {"linux", "1", "", "", false},
      {"screen.xterm-256color", "", "1234.pts-0.host", "", false},
      {"xterm-256color", "", "1234.pts-0.host", "", false},  // screen with TERM set inside
      {"screen-256color", "", "", "", false},                // screen on a host reached by ssh
      {"screen-256color", "", "", "/tmp/tmux-0/default,1,0", true},
      {"tmux-256color", "", "1234.pts-0.host", "/tmp/tmux-0/default,1,0", false},  // tmux in screen
      {"screen", "1", "1234.pts-0.host", "", true},
      {"screen", "yes", "", "", true},
  };
  for (const Case& c : cases) {
    TerminalEnvironment env{c.term, "", "", "UTF-8", "C.UTF-8", c.mouse};
    env.screenSession = c.sty;
    env.tmux = c.tmux;
    EXPECT_EQ(profileFor(env).mouse, c.expected)
        << c.term << " TAVORIN_MOUSE=" << c.mouse << " STY=" << c.sty << " TMUX=" << c.tmux;
  }
}

// The codeset is read from the locale's name where it tells it, so no locale data is loaded.
TEST(TerminalProfile, CodesetOfTheLocaleName) {
  struct Case {
    const char* name;
    bool known;
    const char* codeset;
  } cases[] = {
      {"C.UTF-8", true, "UTF-8"},
      {"en_US.utf8", true, "utf8"},
      {"de_DE.ISO-8859-15@euro", true, "ISO-8859-15"},
      {"sr_RS.UTF-8@latin", true, "UTF-8"},
      {"C", true, "ANSI_X3.4-1968"},
      {"POSIX", true, "ANSI_X3.4-1968"},
      {"en_US", false, ""},
      {"de_DE@euro", false, ""},
      {"en_US.", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string_view codeset;
    EXPECT_EQ(codesetOfLocaleName(c.name, codeset), c.known);
    // Rows with known false hold "" as filler. "en_US." is one of them: a dot with nothing after
    // it names no codeset.
    if (c.known) {
      EXPECT_EQ(codeset, c.codeset);
    }
  }
}

}  // namespace
}  // namespace tavorin
