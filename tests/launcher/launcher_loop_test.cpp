/*
 * Runs the whole launcher against shell scripts that stand in for the main program and the batch
 * file. The fixture points PATH and VEL into a scratch folder; a test adds files, runs the
 * launcher on scripted keys, then reads the logs, the transcript and the screen rows. The scripts
 * log whether a file was still there when they ran, which is how the tests learn the order of the
 * launcher's steps.
 */
#include "launcher/launcher_loop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "launcher_test_support.h"

namespace darvrun {
namespace {

namespace fs = std::filesystem;

// A main program that notes each run (and whether the old report was still
// there), leaves a quick-look file, and leaves REPORT.LIS when make-report exists.
const char kStandIn[] =
    "#!/bin/sh\n"
    "if [ -e REPORT.LIS ]; then echo 'run, old report' >> runs.log; else echo run >> runs.log; fi\n"
    "echo quick > FASTLOOK.\\$\\$\\$\n"
    "if [ -e make-report ]; then : > REPORT.LIS; fi\n";

class LauncherLoop : public ScreenScenario {
 protected:
  void SetUp() override {
    ScreenScenario::SetUp();
    // On PATH: the data folder is never looked in.
    fs::create_directory("bin");
    // The shell turns each \$ into a plain dollar, so the file is FASTLOOK.$$$; unescaped, $$
    // would become the process number.
    WriteBytes("bin/darv", kStandIn, true);
    fs::create_directory("vel");
    WriteBytes("vel/C.BAT", "if [ -e FASTLOOK.\\$\\$\\$ ]; then echo quick-look >> cbat.log; else echo none >> cbat.log; fi\n");
  }
  // With an empty list a key read throws KeysUsedUp, so Run({}) also checks that no key is asked
  // for.
  int Run(std::vector<int> keys) {
    UseKeys(std::move(keys));
    return RunLauncher();
  }

  // Must stay the first member: the variables below take their values from its path, and members
  // are built in order.
  ScratchDirectory scratch;
  Environment vel{"VEL", (scratch.path / "vel").string()};
  Environment comspec{"COMSPEC", ""};
  Environment searchPath{"PATH", (scratch.path / "bin").string() + ":/usr/bin:/bin"};
};

const std::string kLoading = "Loading D.A.R.V. -- please wait !\n";

TEST_F(LauncherLoop, ARunWithoutAReportEndsAtOnceWithRows6To23Blanked) {
  WriteBytes("REPORT.LIS", "left from before");
  WriteBytes("fastlook.$$$", "left from before");
  WriteScreenText("\x1b[10;1Hdarv's last screen\x1b[1;1H");
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(ReadBytes("runs.log"), "run\n");
  EXPECT_EQ(ReadBytes("cbat.log"), "quick-look\n") << "C.BAT runs before the quick-look file goes";
  EXPECT_FALSE(fs::exists("FASTLOOK.$$$"));
  EXPECT_TRUE(screen.transcript.starts_with("<10,1>darv's last screen<1,1>" + kLoading));
  EXPECT_EQ(screen.transcript.find("REPORT OPTIONS"), std::string::npos) << "no box";
  for (int row = 6; row <= 23; ++row) EXPECT_EQ(screen.TrimmedRow(row), "") << row;
  EXPECT_EQ(screen.row(), 24);
}

TEST_F(LauncherLoop, AReportNameTakenByAFifoIsToldAtTheExit) {
  ASSERT_EQ(mkfifo("report.lis", 0600), 0);
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(screen.transcript.find("REPORT OPTIONS"), std::string::npos) << "no box";
  for (int row = 6; row <= 23; ++row) EXPECT_EQ(screen.TrimmedRow(row), "") << row;
  EXPECT_TRUE(screen.transcript.ends_with("*** ERROR ***  report.lis is not a regular file\n"))
      << screen.transcript;
}

TEST_F(LauncherLoop, AnEmptyReportBringsTheBoxAndRRunsAgain) {
  WriteBytes("make-report", "");
  EXPECT_EQ(Run({'r', 'e'}), 0);
  EXPECT_EQ(ReadBytes("runs.log"), "run\nrun\n") << "the report is deleted before each run";
  EXPECT_EQ(ReadBytes("cbat.log"), "quick-look\nquick-look\n");
  EXPECT_FALSE(fs::exists("FASTLOOK.$$$"));
  EXPECT_TRUE(fs::exists("REPORT.LIS")) << "the report stays after the exit";
  size_t again = screen.transcript.find("<18,22><key>" + kLoading + "<8,1>");
  EXPECT_NE(again, std::string::npos) << screen.transcript;
  // First and last match agree, so the cursor goes to row 6, column 1 at most once over both runs.
  EXPECT_EQ(screen.transcript.find("<6,1>"), screen.transcript.rfind("<6,1>"));
  for (int row = 6; row <= 23; ++row) EXPECT_EQ(screen.TrimmedRow(row), "") << row;
}

TEST_F(LauncherLoop, AMainProgramFoundNowhereLeavesTheInterpretersMessageInPlace) {
  fs::remove("bin/darv");
  Environment path("PATH", "/nonexistent");
  EXPECT_EQ(Run({}), 0);
  // The batch file still runs, and logs "none" because no main program left a quick-look file.
  EXPECT_EQ(ReadBytes("cbat.log"), "none\n");
  EXPECT_EQ(screen.transcript, kLoading) << "nothing is blanked";
}

TEST_F(LauncherLoop, TheBatchFileRunsHoweverItIsSpelled) {
  fs::rename("vel/C.BAT", "vel/c.bat");
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(ReadBytes("cbat.log"), "quick-look\n");
}

}  // namespace
}  // namespace darvrun
