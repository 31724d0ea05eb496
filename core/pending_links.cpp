// Weak stand-ins for the entry points of modules that are still being built on
// their own branches, so that every branch links and runs its tests alone. A real
// definition overrides its stand-in; this file goes once every module is on main.
#include "console/pc/terminal.h"

#define DARV_PENDING __attribute__((weak))

namespace pc {
DARV_PENDING bool StartTerminal() { return false; }
DARV_PENDING void StopTerminal() {}
DARV_PENDING void EmergencyRestore() {}
}  // namespace pc
