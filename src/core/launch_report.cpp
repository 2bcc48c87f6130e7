#include "core/launch_report.h"

#include <signal.h>

#include <string_view>

namespace tavorin {

namespace {

constexpr int kNotFound = 127;
constexpr int kCannotRun = 126;
constexpr std::string_view kCut = "...";

struct SignalName {
  int number;
  const char* name;
};
// The signals that end a program by default, as kill -l names them.
constexpr SignalName kSignalNames[] = {
    {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},       {SIGQUIT, "SIGQUIT"}, {SIGILL, "SIGILL"},
    {SIGTRAP, "SIGTRAP"}, {SIGABRT, "SIGABRT"},     {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
    {SIGKILL, "SIGKILL"}, {SIGUSR1, "SIGUSR1"},     {SIGSEGV, "SIGSEGV"}, {SIGUSR2, "SIGUSR2"},
    {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"},     {SIGTERM, "SIGTERM"}, {SIGXCPU, "SIGXCPU"},
    {SIGXFSZ, "SIGXFSZ"}, {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"}, {SIGSYS, "SIGSYS"},
};

constexpr int kSignalBase = 128;

// The name of the signal whose number is status - 128; empty when it names none of them.
std::string_view signalOf(int status) {
  for (const SignalName& s : kSignalNames)
    if (kSignalBase + s.number == status) return s.name;
  return "";
}

// How the command ended, in words; empty when that is nothing to tell.
std::string howItEnded(int status) {
  if (status <= 0) return "";
  if (status == kNotFound) return "not found";
  if (status == kCannotRun) return "cannot be run";
  if (status == kSignalBase + SIGINT) return "";
  if (const std::string_view signal = signalOf(status); !signal.empty())
    return "ended by " + std::string(signal);
  return "exit status " + std::to_string(status);
}

}  // namespace

std::string commandFailure(const LaunchReport& report, std::size_t width) {
  if (report.command.empty()) return "";
  const std::string ended = howItEnded(report.status);
  if (ended.empty()) return "";
  const std::string tail = ": " + ended;
  std::string command = report.command;
  if (width != std::string::npos && command.size() + tail.size() > width) {
    const std::size_t room =
        width > tail.size() + kCut.size() ? width - tail.size() - kCut.size() : 0;
    command = command.substr(0, room) + std::string(kCut);
  }
  return command + tail;
}

}  // namespace tavorin
