// darvrun: runs darv in a loop around the report it leaves.
#include <cstdlib>

#include "launcher/command_line.h"
#include "launcher/keyboard.h"
#include "launcher/launcher_loop.h"
#include "launcher/screen.h"
#include "launcher/terminal.h"

int main(int argc, char** argv) {
  using namespace darvrun;
  if (int status = TakeArguments(argc, argv); status >= 0) return status;
  if (!HasTerminal()) return 1;
  SetEscapeWait(EscapeWaitFrom(std::getenv("ESCDELAY")));
  StartTerminal();
  TerminalScreen screen;
  TerminalKeyboard keyboard;
  SetScreen(screen);
  SetKeyboard(keyboard);
  try {
    RunLauncher();
  } catch (const LauncherBreak&) {
    LeaveScreen("^C");  // below the box, not inside it
  }
  RestoreTerminal();
  return 0;
}
