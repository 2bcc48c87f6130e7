/* floor-read: the least any program can do to read a menu tree for Find, the floor the Find
 * benchmark sets the first Find against. A static C program on the benchmark's pseudo-terminal:
 * it reads the list of LIST.TV paths given (outside the timing), puts the terminal in raw mode and
 * says "ready"; for every byte typed then it stats, opens and reads each file (one read of its
 * size into one buffer) and closes it, one after the other, and writes "done". */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

static char* buffer;
static size_t bufferSize;

static int readOne(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) return -1;
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if ((size_t)st.st_size > bufferSize) {
    bufferSize = (size_t)st.st_size;
    buffer = realloc(buffer, bufferSize);
  }
  const ssize_t n = read(fd, buffer, (size_t)st.st_size);
  close(fd);
  return n == st.st_size ? 0 : -1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: floor-read PATH_LIST\n", stderr);
    return 2;
  }
  FILE* list = fopen(argv[1], "r");
  if (list == NULL) return 1;
  size_t count = 0, room = 1024;
  char** paths = malloc(room * sizeof *paths);
  char line[4096];
  while (fgets(line, sizeof line, list) != NULL) {
    line[strcspn(line, "\n")] = '\0';
    if (count == room) paths = realloc(paths, (room *= 2) * sizeof *paths);
    paths[count++] = strdup(line);
  }
  fclose(list);
  struct termios t;
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
  }
  write(STDOUT_FILENO, "ready\r\n", 7);
  char key;
  while (read(STDIN_FILENO, &key, 1) == 1) {
    int failed = 0;
    for (size_t i = 0; i < count; ++i) failed |= readOne(paths[i]);
    if (failed) write(STDOUT_FILENO, "failed\r\n", 8);
    write(STDOUT_FILENO, "done\r\n", 6);
  }
  return 0;
}
