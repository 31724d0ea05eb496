// Outside programs and the printer LPT1: argument lists, signals while a child
// runs, and a printer destination that never holds the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/console/console_test_support.h"

namespace {

using Words = std::vector<std::string>;

TEST(Programs, PagerGetsTheFileNameAsItsOwnArgument) {
  struct Case {
    const char* pager;
    Words command;
  };
  const Case cases[] = {
      {nullptr, {"more", "FASTLOOK.$$$"}},
      {"", {"more", "FASTLOOK.$$$"}},
      {"less", {"less", "FASTLOOK.$$$"}},
      {" less  -R ", {"less", "-R", "FASTLOOK.$$$"}},
  };
  for (const Case& c : cases) {
    ScopedVariable pager("PAGER", c.pager);
    EXPECT_EQ(PagerCommand("FASTLOOK.$$$"), c.command) << (c.pager ? c.pager : "(unset)");
  }
}

TEST(Programs, PrinterDestinationFromLpt1) {
  struct Case {
    const char* lpt1;
    const char* comspec;
    Words command;
  };
  const Case cases[] = {
      {nullptr, nullptr, {"lp", "-o", "raw"}},
      {"|lpr -P laser", nullptr, {"/bin/sh", "-c", "lpr -P laser"}},
      {"|cat > out", "/bin/bash /C", {"/bin/bash", "-c", "cat > out"}},
      {"/dev/usb/lp0", nullptr, {}},  // a path: written to, nothing run
  };
  for (const Case& c : cases) {
    ScopedVariable lpt("LPT1", c.lpt1);
    ScopedVariable comspec("COMSPEC", c.comspec);
    EXPECT_EQ(PrinterCommand(), c.command) << (c.lpt1 ? c.lpt1 : "(unset)");
  }
}

// The child gets the terminal (the headless machine counts the hand-overs) and
// its exit status comes back; one that cannot start gives -1.
TEST(Programs, RunProgramReturnsTheStatus) {
  pc::HeadlessMachine& headless = StartConsoleTest();
  EXPECT_EQ(RunProgram({"sh", "-c", "exit 7"}), 7);
  EXPECT_EQ(RunProgram({"./no-such-program"}), -1);
  EXPECT_EQ(headless.children, 2);
}

// While the child runs, Ctrl+C (SIGINT) and Ctrl+\ (SIGQUIT) reach only the
// child: here the child sends both to its parent, which lives on.
TEST(Programs, InterruptDuringAChildEndsOnlyTheChild) {
  StartConsoleTest();
  EXPECT_EQ(RunProgram({"sh", "-c", "kill -INT $PPID; kill -QUIT $PPID; exit 0"}), 0);
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_IGN) << "the old disposition is back";
}

// A printer command that never reads: Escape cancels the wait at once.
TEST(Programs, EscapeCancelsAPrinterThatTakesNothing) {
  pc::HeadlessMachine& headless = StartConsoleTest();
  ScopedVariable lpt("LPT1", "|sleep 30");
  ASSERT_EQ(OpenPrinter(), "");
  PrintToPrinter(std::string(1 << 20, 'x'));  // far more than a pipe holds
  headless.Press(pc::bios::kEscape);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ClosePrinter(), "Printing cancelled - LPT1 did not get everything");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// True once the process the file names has ended (a zombie not yet reaped by
// whoever inherited it counts), within a second.
bool EndsSoon(const std::string& pidFile) {
  const std::string text = FileBytes(pidFile);
  const pid_t pid = static_cast<pid_t>(std::atoi(text.c_str()));
  if (pid <= 0) return false;
  for (int i = 0; i < 20; ++i) {
    if (kill(pid, 0) != 0) return true;
    std::string stat = FileBytes("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    if (close != std::string::npos && stat.compare(close, 3, ") Z") == 0) return true;
    usleep(50000);
  }
  return false;
}

// A printer command that ignores SIGTERM, and what it starts, are killed after
// a short grace: Escape frees the program in seconds, never when the command
// pleases. The message tells of lost bytes only when bytes were lost. Each
// command leaves the pid of its sleep in "ready" once it is where the case needs it.
TEST(Programs, APrinterCommandThatIgnoresTermIsKilledAfterTheGrace) {
  struct Case {
    const char* lpt1;
    const char* message;
  };
  const Case cases[] = {
      // It never reads its input.
      {"|trap '' TERM; sleep 9 & echo $! >ready; wait", "Printing cancelled - LPT1 did not get everything"},
      // It has read every byte of the job and lingers.
      {"|trap '' TERM; head -c 5 >/dev/null; sleep 9 & echo $! >ready; wait",
       "Printing cancelled - the printer command was stopped"},
  };
  for (const Case& c : cases) {
    pc::HeadlessMachine& headless = StartConsoleTest();
    EnterScratchDirectory();
    ScopedVariable lpt("LPT1", c.lpt1);
    ASSERT_EQ(OpenPrinter(), "");
    PrintToPrinter("job\r\n");
    while (FileBytes("ready").find('\n') == std::string::npos) usleep(10000);
    headless.Press(pc::bios::kEscape);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ClosePrinter(), c.message);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.lpt1;
    EXPECT_TRUE(EndsSoon("ready")) << "the command's group is killed: " << c.lpt1;
  }
}

// A path destination is appended to, as a printer takes one job after another.
TEST(Programs, PrinterPathIsAppendedTo) {
  StartConsoleTest();
  EnterScratchDirectory();
  ScopedVariable lpt("LPT1", "lpt.out");
  for (const char* job : {"one\r\n", "two\r\n"}) {
    ASSERT_EQ(OpenPrinter(), "");
    PrintToPrinter(job);
    EXPECT_EQ(ClosePrinter(), "");
  }
  EXPECT_EQ(FileBytes("lpt.out"), "one\r\ntwo\r\n");
}

}  // namespace
