// A directory of its own for a fuzz target that writes files: in memory when it
// can be (every accepted input is saved and synced once), else under /tmp.
#pragma once

#include <stdlib.h>
#include <unistd.h>

inline void EnterFuzzScratchDirectory() {
  char shm[] = "/dev/shm/darv-fuzz-XXXXXX";
  char tmp[] = "/tmp/darv-fuzz-XXXXXX";
  char* dir = mkdtemp(shm);
  if (!dir) dir = mkdtemp(tmp);
  if (!dir || chdir(dir) != 0) abort();
}
