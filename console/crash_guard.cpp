#include "console/crash_guard.h"

#include <unistd.h>

#include <csetjmp>
#include <csignal>
#include <stdexcept>

#include "console/pc/pc.h"
#include "console/pc/terminal.h"

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The safe point a crash signal jumps back to, valid while a guarded run is in progress.
sigjmp_buf crashPoint;
volatile sig_atomic_t crashPointArmed = 0;
volatile sig_atomic_t crashSignal = 0;

// Clears a flag when the block that set it is left by return or exception.
struct ClearOnExit {
  volatile sig_atomic_t& flag;
  ~ClearOnExit() { flag = 0; }
};

// Room to run the handler even when the crash was a stack overflow.
alignas(16) char crashStack[64 * 1024];

// A crash that cannot be recovered: the terminal back as it was, and out at once
// with the status a shell gives a program killed by that signal.
void GiveUp(int signalNumber) {
  pc::EmergencyRestore();
  _exit(128 + signalNumber);
}

void CrashHandler(int signalNumber) {
  if (!crashPointArmed) GiveUp(signalNumber);
  crashSignal = signalNumber;
  crashPointArmed = 0;
  siglongjmp(crashPoint, 1);
}

// The error code shown for an exception that escaped the body.
int ExceptionErrorCode() {
  try {
    throw;
  } catch (const std::out_of_range&) {
    return kErrorSubscript;
  } catch (...) {
    return kErrorInternal;
  }
}

}  // namespace

void InstallCrashHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  stack_t stack{};
  stack.ss_sp = crashStack;
  stack.ss_size = sizeof crashStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action{};
  action.sa_handler = CrashHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  for (int signalNumber : kCrashSignals) sigaction(signalNumber, &action, nullptr);
}

// A crash jumps back here past the frames of the failed body. Their
// destructors do not run: memory leaks, and a file a guard would have abandoned
// stays open until its number is opened again, which throws its output away.
void RunGuarded(void (*body)(), void (*errorScreen)(int errorCode)) {
  int errorCode = 0;
  if (sigsetjmp(crashPoint, 1) == 0) {
    try {
      ClearOnExit disarm{crashPointArmed};
      crashPointArmed = 1;
      body();
      return;
    } catch (const pc::RunEnded&) {
      throw;
    } catch (...) {
      errorCode = ExceptionErrorCode();
    }
  } else {
    errorCode = crashSignal;
  }
  errorScreen(errorCode);
}
