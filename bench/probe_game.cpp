// Stands in for a game in the bench's copy of the program folder: writes the
// CLOCK_MONOTONIC time at which it started, in nanoseconds, to the file that
// BENCH_PROBE_OUT names, and ends. Plain libc, so it starts in well under a
// millisecond.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* path = getenv("BENCH_PROBE_OUT");
  if (!path) return 1;
  // Written whole and renamed into place: a reader never sees half a time.
  char partial[4096];
  snprintf(partial, sizeof partial, "%s.partial", path);
  FILE* out = fopen(partial, "w");
  if (!out) return 1;
  fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  fclose(out);
  return rename(partial, path) == 0 ? 0 : 1;
}
