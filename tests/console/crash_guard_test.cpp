// The crash guard on its own, with an error screen of its own as darvsplt has.
#include "console/crash_guard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "console/pc/pc.h"

namespace {

// The error screen's way out, as a program's quit sequence ends it.
struct ScreenLeft : pc::RunEnded {};

int shownCode = 0;
int screens = 0;

void RecordingScreen(int errorCode) {
  shownCode = errorCode;
  ++screens;
  throw ScreenLeft{};
}

// The code the error screen was given for the body, or 0 when it was not shown.
int CodeShownFor(void (*body)()) {
  shownCode = 0;
  screens = 0;
  try {
    RunGuarded(body, RecordingScreen);
  } catch (const ScreenLeft&) {
  }
  return screens == 1 ? shownCode : 0;
}

}  // namespace

TEST(CrashGuard, GivesTheErrorScreenTheCodeOfAnExceptionOrSignal) {
  InstallCrashHandlers();
  struct Case {
    void (*body)();
    int code;
  };
  const Case cases[] = {
      {[] {}, 0},
      {[] { throw std::out_of_range("row 501"); }, kErrorSubscript},
      {[] { throw std::logic_error("bad"); }, kErrorInternal},
      {[] { throw 7; }, kErrorInternal},
      {[] { std::raise(SIGSEGV); }, SIGSEGV},
      {[] { std::abort(); }, SIGABRT},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeShownFor(c.body), c.code);
  // A second run after a crash is guarded again.
  EXPECT_EQ(CodeShownFor([] { std::raise(SIGFPE); }), SIGFPE);
}

TEST(CrashGuard, TheEndsOfARunPassThroughWithoutTheScreen) {
  InstallCrashHandlers();
  screens = 0;
  EXPECT_THROW(RunGuarded([] { throw ScreenLeft{}; }, RecordingScreen), ScreenLeft);
  EXPECT_EQ(screens, 0);
}
