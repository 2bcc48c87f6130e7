/* floor-frame: the least a full-screen program can do for its first frame, the floor the start-up
 * benchmark subtracts. A static C program, so nothing is loaded or relocated at its start; it
 * writes the frame the benchmark captured from tavorin-menu (frame.inc, the bytes as a C
 * initialiser, made by bench/start_and_launch.sh) in one write and waits to be ended. No terminal
 * modes, no files, no allocation. */
#include <unistd.h>

static const unsigned char frame[] = {
#include "frame.inc"
};

int main(void) {
  const unsigned char* p = frame;
  size_t left = sizeof frame;
  while (left > 0) {
    const ssize_t n = write(STDOUT_FILENO, p, left);
    if (n <= 0) return 1;
    p += n;
    left -= (size_t)n;
  }
  for (;;) pause();
}
