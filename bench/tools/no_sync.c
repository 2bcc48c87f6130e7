/* no-sync: fsync and fdatasync that return at once. Preloaded (LD_PRELOAD) by the start-up
 * benchmark into one case of the launch round trip, to show in the same run what syncing the
 * launch files to disk costs. Never part of the product. */
int fsync(int fd) {
  (void)fd;
  return 0;
}

int fdatasync(int fd) {
  (void)fd;
  return 0;
}
