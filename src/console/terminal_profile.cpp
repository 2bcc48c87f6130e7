#include "console/terminal_profile.h"

#include <cctype>
#include <string>

namespace tavorin {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}
bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// The terminal's family name: TERM up to its first '-' ("xterm" of "xterm-256color").
std::string_view family(std::string_view term) {
  return term.substr(0, term.find('-'));
}

// Terminals without colour: the DEC VT family and the "-m" / "-mono" variants of terminfo.
bool monochromeTerm(std::string_view term) {
  if (contains(term, "color") || contains(term, "colour")) return false;
  if (endsWith(term, "-m") || endsWith(term, "-mono") || contains(term, "-m-")) return true;
  const std::string_view f = family(term);
  return f.size() >= 3 && startsWith(f, "vt") && std::isdigit(static_cast<unsigned char>(f[2]));
}

// The codeset's name as glibc and others spell it: case and punctuation ignored ("UTF-8",
// "utf8", "ISO-8859-1", "iso88591", "ISO_8859-15").
Charset charsetOf(std::string_view codeset) {
  std::string name;
  for (const char c : codeset)
    if (c != '-' && c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "utf8") return Charset::Utf8;
  if (name == "iso88591" || name == "latin1") return Charset::Latin1;
  if (name == "iso885915" || name == "latin9") return Charset::Latin9;
  return Charset::Ascii;
}

// Locales whose terminals usually draw the box and block characters two cells wide.
bool wideAmbiguousLocale(std::string_view locale) {
  return startsWith(locale, "ja") || startsWith(locale, "zh") || startsWith(locale, "ko");
}

bool mouseTurnedOff(std::string_view setting) {
  return setting == "0" || setting == "off" || setting == "no";
}
bool mouseTurnedOn(std::string_view setting) {
  return setting == "1" || setting == "on" || setting == "yes";
}

// GNU screen: a session of its own (STY), or a screen TERM that no tmux set (tmux may name its
// terminal "screen" too, and sets TMUX). TERM reaches a host over ssh where STY does not.
bool insideGnuScreen(const TerminalEnvironment& env) {
  if (!env.screenSession.empty()) return true;
  return family(env.term) == "screen" && env.tmux.empty();
}

}  // namespace

bool fullScreenTerminal(std::string_view term, const char*& reason) {
  if (term.empty()) {
    reason = "TERM is not set, so the terminal type is not known";
    return false;
  }
  if (term == "dumb") {
    reason = "the terminal (TERM=dumb) cannot show a full-screen program";
    return false;
  }
  return true;
}

TerminalProfile profileFor(const TerminalEnvironment& env) {
  TerminalProfile p;
  const std::string_view f = family(env.term);
  p.linuxConsole = f == "linux";
  if (p.linuxConsole || f == "putty") p.keypad = KeypadScheme::LinuxConsole;
  p.colour = env.noColor.empty() && !monochromeTerm(env.term);
  p.trueColour = p.colour && (env.colorTerm == "truecolor" || env.colorTerm == "24bit");
  p.input = charsetOf(env.codeset);
  // Where the box and block characters would be drawn two cells wide, ASCII stand-ins keep the
  // screen in its columns.
  p.glyphs =
      p.input == Charset::Utf8 && wideAmbiguousLocale(env.localeName) ? Charset::Ascii : p.input;
  // The Linux console reports the mouse only through gpm, not to programs in its text mode.
  if (p.linuxConsole || mouseTurnedOff(env.mouse))
    p.mouse = false;
  else
    p.mouse = mouseTurnedOn(env.mouse) || !insideGnuScreen(env);
  return p;
}

bool codesetOfLocaleName(std::string_view name, std::string_view& codeset) {
  if (name == "C" || name == "POSIX") {
    codeset = "ANSI_X3.4-1968";
    return true;
  }
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
  return !codeset.empty();
}

std::string restoreSequence(const TerminalProfile& p, bool withShape) {
  std::string s = "\x1b[0m";
  if (withShape) s += p.linuxConsole ? "\x1b[?0c" : "\x1b[0 q";
  s += "\x1b[?25h";
  if (p.mouse) s += "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  s += "\x1b[?2004l";
  if (!p.linuxConsole) {
    s += "\x1b[<u";
    s += "\x1b[?1036r";
  }
  s += "\x1b[?1l";
  s += "\x1b>";
  s += "\x1b[?7h";
  if (p.linuxConsole)
    s += "\x1b[H\x1b[2J";  // no alternate screen to leave: clear instead
  else
    s += "\x1b[?1049l";
  return s;
}

}  // namespace tavorin
