// A program on a pseudo-terminal of its own, driven from the other side: started with a given
// environment (its controlling terminal, standard input, output and error on the terminal, or
// standard input from a file), fed bytes while its output is read, waited for by marker or by
// quiet, resized, measured (resident memory) and stopped. The driver keeps the terminal side open
// too, so that it can see whether the program has read everything sent and in which mode the
// terminal is. Used by the soak and by the benchmarks that time programs in a terminal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavorin::test {

using PtyClock = std::chrono::steady_clock;

// A pseudo-terminal pair of cols x rows, both ends closed with the object. The program side's
// normal mode takes no signal or flow-control keys and echoes nothing: keys keep coming while a
// program hands the terminal back and exits, and a Ctrl-C, Ctrl-\ or Ctrl-S among them would kill
// it then or stop its last output for good.
class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() { close(); }

  bool open(int cols, int rows, std::string& error);
  void resize(int cols, int rows);  // the kernel tells the program with SIGWINCH
  void close();
  // The driver lets go of the program's side: only the program holds it then.
  void closeProgramSide();
  int master() const { return master_; }
  int slave() const { return slave_; }
  const std::string& slaveName() const { return slaveName_; }
  // Whether the program side is in raw (non-canonical) mode; bytes written but not yet read there.
  bool rawMode() const;
  int unread() const;

 private:
  int master_ = -1, slave_ = -1;
  std::string slaveName_;
};

struct PtyLaunch {
  std::vector<std::string> argv;          // a first word without '/' is looked up on PATH
  std::string dir;                        // where it starts; empty: here
  std::vector<std::string> environment;   // NAME=VALUE, the whole of it; empty: this process's
  std::vector<std::string> setVariables;  // NAME=VALUE put over that environment
  std::string inputFile;                  // standard input from this file instead of the terminal
  int cols = 80, rows = 25;
  // The driver keeps the program's side of the terminal open too, to see its mode and what it has
  // not read yet (waitRead). Without it, the program's end closes the terminal, which
  // readUntilClosed sees at once.
  bool holdProgramSide = false;
};

class PtyDriver {
 public:
  PtyDriver() = default;
  PtyDriver(const PtyDriver&) = delete;
  PtyDriver& operator=(const PtyDriver&) = delete;
  ~PtyDriver();

  // Starts the program; false with error when the terminal or the process cannot be had.
  bool start(const PtyLaunch& launch, std::string& error);
  // Waits until the program has put the terminal in raw mode (so that no byte sent is taken by
  // the line discipline); false with error when it ended first or took longer than kHangMs.
  bool waitRawMode(std::string& error);
  // When the process was started (just before fork).
  PtyClock::time_point startedAt() const { return startedAt_; }

  // Writes bytes, reading the output meanwhile. False when the program ended first, or read
  // nothing for kHangMs while bytes waited (hung() is then true).
  bool send(std::string_view bytes);
  // Waits until the program has read every byte sent; false as for send().
  bool waitRead();
  // Reads the output for ms.
  void pause(int ms);
  // Reads until marker is in output() or limitMs pass; true when it is.
  bool readUntil(std::string_view marker, int limitMs);
  // Reads until some output came and then nothing for quietMs (or limitMs passed, or the
  // program closed the terminal); true when output came. lastOutputAt() is when its last byte did.
  bool readUntilQuiet(int quietMs, int limitMs);
  // Reads until nothing has arrived for quietMs (or limitMs passed, or the terminal was closed).
  void readWhileBusy(int quietMs, int limitMs = kHangMs);
  // Reads until the program's side of the terminal is closed (it ended; with holdProgramSide, until
  // it ended) or limitMs pass; true when it was.
  bool readUntilClosed(int limitMs);

  // What was read since the last clearOutput (with keepTail, only its last bytes).
  const std::string& output() const { return output_; }
  void clearOutput() { output_.clear(); }
  void keepTail(std::size_t bytes) { tailLimit_ = bytes; }
  PtyClock::time_point lastOutputAt() const { return lastOutputAt_; }

  void resize(int cols, int rows) { terminal_.resize(cols, rows); }
  // Waits up to ms for the program to end; true with its wait status when it did.
  bool waitExit(int ms, int& status);
  // SIGTERM, then SIGKILL if it does not end within a few seconds; the wait status.
  int stop();

  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  bool hung() const { return hung_; }
  // VmRSS in kB (Linux /proc); -1 when unknown.
  long residentKb() const { return statusKb("VmRSS:"); }
  // A field of /proc/PID/status in kB ("VmHWM:", the peak); -1 when unknown.
  long statusKb(const char* field) const;
  // Where the program is, for a report when it hung: its state and the kernel function it waits
  // in (Linux /proc; empty elsewhere).
  std::string whereItWaits() const;

  static constexpr int kHangMs = 20000;

 private:
  // Reads what is there now; false when the terminal was closed by the program's side.
  bool drain();
  // Waits up to ms for output and reads it; false when the terminal was closed.
  bool readSome(int ms);
  bool reap(int options, int& status);

  PseudoTerminal terminal_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool hung_ = false;
  bool closed_ = false;
  std::string output_;
  std::size_t tailLimit_ = 0;  // 0: everything is kept
  PtyClock::time_point startedAt_{}, lastOutputAt_{};
};

}  // namespace tavorin::test
