/* floor-jump: the least a program can do for a JUMP between the bookmarks of the jump benchmark,
 * the floor that benchmark compares with. A static C program run in the menu directory: it writes
 * START_FRAME, then for each line of keys (up to a CR) does in turn what a jump up to level 1
 * must (read bookmark.tv and the top LIST.TV, then write UP_FRAME) and what a jump back down to
 * level 10 must (read bookmark.tv and the LIST.TV of each of the ten levels, then write
 * DOWN_FRAME). The frames are the bytes the benchmark captured from tavorin-menu's own jumps,
 * read before the first frame is written. Nothing else: no terminal drawing of its own, no
 * allocation after the start.
 *   floor-jump START_FRAME UP_FRAME DOWN_FRAME */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

struct bytes {
  char* data;
  size_t size;
};

static char buffer[1 << 16];

/* Reads a whole file into buffer (the jump's lists are 17.4 kB each); -1 when it cannot. */
static long read_whole(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  long total = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    total += n;
  }
  close(fd);
  return total;
}

static int load(const char* path, struct bytes* out) {
  FILE* f = fopen(path, "rb");
  if (f == NULL) return -1;
  out->data = malloc(1 << 20);
  out->size = out->data == NULL ? 0 : fread(out->data, 1, 1 << 20, f);
  fclose(f);
  return out->data == NULL ? -1 : 0;
}

static int put(const struct bytes* b) {
  size_t done = 0;
  while (done < b->size) {
    const ssize_t n = write(STDOUT_FILENO, b->data + done, b->size - done);
    if (n <= 0) return -1;
    done += (size_t)n;
  }
  return 0;
}

/* Waits for a line of keys: what the benchmark types for one jump ends with a CR. */
static int wait_for_keys(void) {
  char keys[64];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, keys, sizeof keys);
    if (n <= 0) return -1;
    if (memchr(keys, '\r', (size_t)n) != NULL) return 0;
  }
}

int main(int argc, char** argv) {
  struct bytes start, up, down;
  if (argc != 4 || load(argv[1], &start) || load(argv[2], &up) || load(argv[3], &down)) return 2;
  struct termios raw;
  if (tcgetattr(STDIN_FILENO, &raw) == 0) {
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  if (put(&start) != 0) return 1;
  for (int jump = 0;; ++jump) {
    if (wait_for_keys() != 0) return 0;
    if (read_whole("bookmark.tv") < 0) return 1;
    if (jump % 2 == 0) {
      if (read_whole("LIST.TV") < 0) return 1;
      if (put(&up) != 0) return 1;
      continue;
    }
    char path[64] = "";
    for (int level = 1; level <= 10; ++level) {
      char list[80];
      snprintf(list, sizeof list, "%sLIST.TV", path);
      if (read_whole(list) < 0) return 1;
      strcat(path, "001/");
    }
    if (put(&down) != 0) return 1;
  }
}
