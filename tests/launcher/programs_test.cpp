/*
 * Checks how a program name becomes a running process: the search along PATH, the start with
 * arguments, the command interpreter as the last resort, and the batch file found through VEL. The
 * tests build small scripts in a scratch folder, start them, and judge by the files the scripts
 * write. Names with blanks, quotes, dollars and dashes are used to show that no shell reads them
 * as anything but plain text.
 */
#include "launcher/programs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "launcher/launcher_loop.h"
#include "launcher_test_support.h"

namespace darvrun {
namespace {

namespace fs = std::filesystem;

// A script that records its arguments, one a line, in the file of that name.
std::string Recorder(const std::string& file) {
  // The quoted "$@" keeps each argument whole, and the redirection creates the file even when
  // there are no arguments.
  return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + file + "\n";
}

TEST(ProgramCandidates, LooksAlongPathButNeverInTheDataFolder) {
  ScratchDirectory scratch;
  fs::create_directories("first.d");
  fs::create_directories("second");
  fs::create_directories("darv");  // a folder is no program
  WriteBytes("second/darv", Recorder("x"), true);
  WriteBytes("first.d/darv", "not executable");
  // The empty entry between the two colons traditionally means the current directory; here it must
  // yield nothing. The slash after "second" must not be doubled in the result.
  Environment path("PATH", (scratch.path / "first.d").string() + "::" + (scratch.path / "second/").string());
  using Paths = std::vector<std::string>;
  EXPECT_EQ(ProgramCandidates("darv"), Paths{(scratch.path / "second/darv").string()});
  // Now that it is executable, the file in first.d counts, and it comes first because PATH names
  // its folder first.
  WriteBytes("first.d/darv", Recorder("x"), true);
  fs::remove("darv");
  // A program of that name among the data (the current directory) is passed over.
  WriteBytes("darv", Recorder("x"), true);
  EXPECT_EQ(ProgramCandidates("darv"),
            (Paths{(scratch.path / "first.d/darv").string(), (scratch.path / "second/darv").string()}));
  EXPECT_EQ(ProgramCandidates("nothing-of-that-name"), Paths{});
}

TEST(RunProgram, GoesOnToTheNextCandidateWhenOneCannotStart) {
  ScratchDirectory scratch;
  fs::create_directories("bin");
  // This one lies in the current directory, which PATH does not name, so args.txt can only come
  // from bin/tool.
  WriteBytes("tool", "#!/nonexistent/interpreter\n", true);
  WriteBytes("bin/tool", Recorder("args.txt"), true);
  Environment path("PATH", (scratch.path / "bin").string());
  EXPECT_TRUE(RunProgram("tool", {"x"}).started);
  EXPECT_EQ(ReadBytes("args.txt"), "x\n");
  fs::remove("bin/tool");
  Environment comspec("COMSPEC", "/bin/sh");
  EXPECT_FALSE(RunProgram("tool", {}).started) << "the interpreter is asked last, and cannot either";
}

TEST(RunProgram, PassesEachArgumentAsItStands) {
  ScratchDirectory scratch;
  fs::create_directory("bin");
  WriteBytes("bin/tool", Recorder("args.txt"), true);
  Environment path("PATH", (scratch.path / "bin").string());
  // A shell on the way would split the first argument at its blank, expand $HOME and strip the
  // quotes.
  RunResult result = RunProgram("tool", {"a b", "$HOME;x", "'q'"});
  EXPECT_TRUE(result.started);
  EXPECT_EQ(ReadBytes("args.txt"), "a b\n$HOME;x\n'q'\n");
}

TEST(RunProgram, ANameFoundNowhereGoesToTheInterpreterAndCountsAsNotStarted) {
  ScratchDirectory scratch;
  Environment path("PATH", "/nonexistent");
  Environment comspec("COMSPEC", "/bin/sh");
  RunResult result = RunProgram("darv-not-anywhere", {});
  EXPECT_FALSE(result.started);
  // 127 is what a POSIX shell returns for a command it cannot find, so the interpreter did run
  // although the program did not.
  EXPECT_EQ(result.status, 127);
}

TEST(InterpreterArguments, MapsThePcCommands) {
  Environment comspec("COMSPEC", "/bin/sh /E:256");
  // Only the first word of COMSPEC is the path; the option after it is dropped.
  EXPECT_EQ(CommandInterpreterPath(), "/bin/sh");
  using Words = std::vector<std::string>;
  EXPECT_EQ(InterpreterArguments({"CLS"}), Words{});
  EXPECT_EQ(InterpreterArguments({"darv"}), (Words{"/bin/sh", "-c", "'darv'"}));
  // A quote inside single quotes takes three steps: close the text, add an escaped quote, open it
  // again. Thus it's.lis becomes 'it'\''s.lis'.
  EXPECT_EQ(InterpreterArguments({"PRINT", "it's.lis"}), (Words{"/bin/sh", "-c", "'lp' 'it'\\''s.lis'"}));
  // A batch file is handed over as a script path, not as -c text, so its blank and semicolon need
  // no quoting.
  EXPECT_EQ(InterpreterArguments({"/a b;c/C.BAT"}), (Words{"/bin/sh", "/a b;c/C.BAT"}));
  EXPECT_EQ(InterpreterArguments({"vel/C.BAT"}), (Words{"/bin/sh", "./vel/C.BAT"}));
}

TEST(BatchFile, RunsFromVelAsOneArgumentWhateverTheDirectoryHolds) {
  ScratchDirectory scratch;
  // If a shell ever expanded this name, the command inside it would leave a file called "hacked"
  // in the current directory.
  fs::path vel = scratch.path / "v e;l $(touch hacked)";
  fs::create_directories(vel);
  WriteBytes(vel / "C.BAT", "echo ran > \"" + (scratch.path / "ran.txt").string() + "\"\n");
  Environment velValue("VEL", vel.string());
  unsetenv("COMSPEC");
  ASSERT_EQ(BatchFilePath(), vel.string() + "/C.BAT");
  RunResult result = RunProgram(*BatchFilePath(), {});
  EXPECT_TRUE(result.started);
  EXPECT_EQ(ReadBytes("ran.txt"), "ran\n");
  EXPECT_FALSE(fs::exists("hacked"));
}

TEST(BatchFile, AVelBeginningWithADashIsAPathNotAnOption) {
  ScratchDirectory scratch;
  fs::create_directories("-v");
  WriteBytes("-v/C.BAT", "echo ran > ran.txt\n");
  Environment velValue("VEL", "-v");
  Environment comspec("COMSPEC", "/bin/sh");
  // Passed as it stands, "-v/C.BAT" would be read by sh as options; with "./" in front it is a
  // path.
  EXPECT_TRUE(RunProgram(*BatchFilePath(), {}).started);
  EXPECT_EQ(ReadBytes("ran.txt"), "ran\n");
}

TEST(BatchFile, APathTooLongForItsBufferIsRefusedNotCut) {
  // The slash and kTextLimit - 7 letters make kTextLimit - 6 characters, and "/C.BAT" adds 6:
  // exactly kTextLimit, the longest path accepted. One more letter gives nullopt.
  std::string directory = "/" + std::string(kTextLimit - 7, 'd');
  {
    Environment vel("VEL", directory);
    EXPECT_EQ(BatchFilePath(), directory + "/C.BAT");
  }
  Environment vel("VEL", directory + "d");
  EXPECT_EQ(BatchFilePath(), std::nullopt);
  // The destructor of vel still puts back the value from before the test.
  unsetenv("VEL");
  EXPECT_EQ(BatchFilePath(), "/C.BAT");
}

}  // namespace
}  // namespace darvrun
