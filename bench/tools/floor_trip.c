/* floor-trip: the least a launcher can do for the launch round trip through the benchmark's
 * terminal, the floor the round trip is set against. A static C program: it shows the list (the
 * bytes tavorin's round trip wrote, trip.inc, made by bench/start_and_launch.sh) and, for each key,
 * gives the terminal back, starts /bin/true in /bin as the round trip's item does (posix_spawn,
 * no shell), waits for it, takes the terminal again and writes the list once more. No files, no
 * allocation, one process. */
#define _GNU_SOURCE
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

static const unsigned char frame[] = {
#include "trip.inc"
};

static int writeAll(const unsigned char* p, size_t left) {
  while (left > 0) {
    const ssize_t n = write(STDOUT_FILENO, p, left);
    if (n <= 0) return 0;
    p += n;
    left -= (size_t)n;
  }
  return 1;
}

int main(void) {
  struct termios cooked, raw;
  if (tcgetattr(STDIN_FILENO, &cooked) != 0) return 1;
  raw = cooked;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  if (!writeAll(frame, sizeof frame)) return 1;
  char key;
  while (read(STDIN_FILENO, &key, 1) == 1) {
    tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
    char* const argv[] = {"true", 0};
    char* const envp[] = {0};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, "/bin");
    pid_t pid = 0;
    int status;
    if (posix_spawn(&pid, "/bin/true", &actions, 0, argv, envp) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    if (!writeAll(frame, sizeof frame)) return 1;
  }
  return 0;
}
