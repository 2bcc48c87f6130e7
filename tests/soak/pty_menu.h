// The menu program on a pseudo-terminal of its own: started with a given environment, fed bytes
// while its output is read and set aside, resized, and waited for. The driver keeps the terminal
// side open too, so that it can see whether the program has read everything sent.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace tavorin::soak {

class PtyMenu {
 public:
  PtyMenu() = default;
  PtyMenu(const PtyMenu&) = delete;
  PtyMenu& operator=(const PtyMenu&) = delete;
  ~PtyMenu();

  // Starts program in dir on a new terminal of cols x rows and waits until it has put the terminal
  // in raw mode (so that no byte sent is taken by the line discipline). False with error otherwise.
  bool start(const std::string& program, const std::string& dir,
             const std::vector<std::string>& environment, int cols, int rows, std::string& error);
  // Writes bytes, reading the output meanwhile. False when the program ended first, or read
  // nothing for hangMs while bytes waited (hung() is then true).
  bool send(std::string_view bytes);
  // Waits until the program has read every byte sent; false as for send().
  bool waitRead();
  void pause(int ms);
  void resize(int cols, int rows);
  // Waits up to ms for the program to end; true with its wait status when it did.
  bool waitExit(int ms, int& status);
  // SIGTERM, then SIGKILL if it does not end within a few seconds; the wait status.
  int stop();

  bool hung() const { return hung_; }
  // Where the program is, for a report when it hung: its state and the kernel function it waits
  // in (Linux /proc; empty elsewhere).
  std::string whereItWaits() const;
  bool running() const { return pid_ > 0; }
  // The last few kilobytes the program wrote to the terminal.
  const std::string& outputTail() const { return tail_; }

  static constexpr int kHangMs = 20000;

 private:
  void drainOutput();
  bool reap(int options, int& status);
  void closeTerminal();

  pid_t pid_ = -1;
  int master_ = -1, slave_ = -1;
  int status_ = 0;
  bool hung_ = false;
  std::string tail_;
};

}  // namespace tavorin::soak
