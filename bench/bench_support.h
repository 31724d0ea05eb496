// What every benchmark starts with: a scratch directory of its own as the
// current one, the headless machine, and the program state as start-up leaves it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include "console/pc/headless.h"
#include "core/program_reset.h"

inline void StartBenchProgram() {
  char pattern[] = "/tmp/darv-bench-XXXXXX";
  if (!mkdtemp(pattern) || chdir(pattern) != 0) abort();
  pc::InstallHeadless();
  ResetProgramState();
}
