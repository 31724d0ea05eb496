/*
 * Checks what the user meets once a report exists: the options box, the page-by-page view, and the
 * copies to printer ports or to the print command. The lower layer comes first, reading lines and
 * then viewing, and after it the box that calls on them. Most checks compare the transcript, where
 * "<key>" marks a scripted key read, or the rows stored at such a read. Reports and printers that
 * could block are given a time limit, and keys typed during a wait come from a separate queue.
 */
#include "launcher/report_options.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>

#include "launcher_test_support.h"

namespace darvrun {
namespace {

namespace fs = std::filesystem;

constexpr int kEnter = 13;
constexpr int kEscape = 27;
// An extended key carries its code in the high byte: 72 * 256 = 18432, beyond any one-byte
// character.
constexpr int kUp = 72 * 256;
// The two prompts differ in order: here the line feed follows the key, in the end prompt it comes
// before it.
const std::string kPagePrompt = "\n[ENTER] for more, [ESC] to cancel .. <key>\n";
const std::string kEndPrompt = "\nStrike a key when ready . . .\n<key>";

std::string Lines(int first, int last) {
  std::string text;
  for (int n = first; n <= last; ++n) text += "line " + std::to_string(n) + "\n";
  return text;
}

TEST(ReadTextLine, ReadsTheLinesOfAFile) {
  struct Case {
    std::string bytes;
    std::vector<std::pair<std::string, bool>> lines;  // each line and the end-of-file flag after it
  };
  // Carriage returns vanish wherever they stand, and a line keeps 127 characters, the rest being
  // dropped up to its line feed. The flag comes together with a last line that has no line feed;
  // after a final line feed it takes one more read, which gives an empty line.
  const Case cases[] = {
      {"a\r\nb\n", {{"a", false}, {"b", false}, {"", true}}},
      {"one\ntail", {{"one", false}, {"tail", true}}},
      {"", {{"", true}}},
      {"x\r\ry\rz\n\n", {{"xyz", false}, {"", false}, {"", true}}},
      {std::string(200, 'w') + "\nnext\n", {{std::string(127, 'w'), false}, {"next", false}, {"", true}}},
      {std::string("\x80\0\xff\n", 4), {{std::string("\x80\0\xff", 3), false}, {"", true}}},
  };
  ScratchDirectory scratch;
  std::string line;
  for (const Case& c : cases) {
    WriteBytes("Report.Lis", c.bytes);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      // The name is given only on the first read, and an empty name goes on in the open file.
      // Leading blanks and different capitals must still find Report.Lis.
      ReadTextLine(i == 0 ? "  REPORT.LIS" : "", line);
      EXPECT_EQ(line, c.lines[i].first) << "file [" << c.bytes << "] line " << i;
      EXPECT_EQ(textEndOfFile, c.lines[i].second) << "file [" << c.bytes << "] line " << i;
    }
  }
  ReadTextLine("missing.lis", line);
  EXPECT_EQ(line, "");
  EXPECT_TRUE(textEndOfFile);
  ReadTextLine("", line);  // the failed open left no file open
  EXPECT_TRUE(textEndOfFile);
}

TEST(ViewReport, ShowsTheReport23LinesAPage) {
  struct Case {
    const char* what;
    std::optional<std::string> report;
    std::vector<int> keys;
    std::string transcript;
  };
  const Case cases[] = {
      {"one line", "only\n", {'x'}, "only\n" + kEndPrompt},
      {"23 lines", Lines(1, 23), {kEnter, 'x'}, Lines(1, 23) + kPagePrompt + kEndPrompt},
      {"24 lines, any key goes on", Lines(1, 24), {'q', 'x'}, Lines(1, 23) + kPagePrompt + "line 24\n" + kEndPrompt},
      {"escape leaves", Lines(1, 30), {kEscape}, Lines(1, 23) + kPagePrompt},
      {"long line cut", std::string(100, 'L') + "\nnext\n", {'x'}, std::string(79, 'L') + "\nnext\n" + kEndPrompt},
      {"last line without line feed", "a\nb", {'x'}, "a\n" + kEndPrompt},
      {"only line without line feed", "b", {'x'}, "b\n" + kEndPrompt},
      {"a zero byte ends the text, not the line", std::string("a\0b\nnext\n", 9), {'x'}, "a\nnext\n" + kEndPrompt},
      {"empty report", "", {'x'}, "\n" + kEndPrompt},
      {"no report", std::nullopt, {'x'}, "\n" + kEndPrompt},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that "no report" does not find the report of the case before.
    ScratchDirectory scratch;
    if (c.report) WriteBytes("REPORT.LIS", *c.report);
    RecordingScreen screen;
    SetScreen(screen);
    ScriptedKeyboard keyboard(c.keys, &screen);
    SetKeyboard(keyboard);
    ViewReport();
    EXPECT_EQ(screen.transcript, "<20,1>" + c.transcript + "<CLS>") << c.what;
  }
}

TEST(ViewReport, ALineWithoutEndCanBeLeftWhileItIsRead) {
  ScratchDirectory scratch;
  // Far longer than any block, with no line feed at all; a sparse file reads as zero bytes.
  WriteBytes("REPORT.LIS", "");
  // 256 << 20 is 268435456 bytes, which take next to no disk space where sparse files are
  // supported.
  fs::resize_file("REPORT.LIS", 256 << 20);
  RecordingScreen screen;
  SetScreen(screen);
  ScriptedKeyboard keyboard({'x'}, &screen);
  SetKeyboard(keyboard);
  keyboard.typed = {'q', kEscape};
  ViewReport();
  // No "<key>" here: Escape came from the typed queue during the read, and neither prompt was
  // reached.
  EXPECT_EQ(screen.transcript, "<20,1><CLS>");
  // 3 is the code of Ctrl+C, which leaves by an exception instead of returning.
  keyboard.typed = {3};
  EXPECT_THROW(ViewReport(), LauncherBreak);
  // The exception left the view in the middle of the file, so it is closed before the report is
  // written anew.
  CloseTextFile();
  // Keys other than Escape are kept for the prompts and the line goes on to its end.
  WriteBytes("REPORT.LIS", std::string(200000, 'w') + "\nnext\n");
  screen.transcript.clear();
  keyboard.typed = {'q', 'q', 'q', 'q'};
  ViewReport();
  // kEndPrompt cannot be used here, because a kept key answers without a scripted read and so
  // leaves no "<key>".
  EXPECT_EQ(screen.transcript, "<20,1>" + std::string(79, 'w') + "\nnext\n\nStrike a key when ready . . .\n<CLS>")
      << "a kept key answers the prompt";
}

// The box as the PC showed it, row by row from row 8.
std::vector<std::string> ExpectedBox() {
  // Each row is 79 characters: 3 frame lines and the right edge make 4, then 16 blanks, 7 around
  // the key, 2 blanks and a description padded to 50. Column 80 stays free.
  auto option = [](char key, std::string description) {
    description.resize(50, ' ');
    return "\xBA" + std::string(16, ' ') + "\xB3   " + key + "   \xB3  " + description + "\xBA";
  };
  return {
      "\xC9" + std::string(77, '\xCD') + "\xBB",
      "\xBA" + std::string(17, ' ') + "D.A.R.V" + "   " + "REPORT OPTIONS:" + std::string(35, ' ') + "\xBA",
      "\xC7" + std::string(16, '\xC4') + "\xC2" + std::string(7, '\xC4') + "\xC2" + std::string(52, '\xC4') + "\xB6",
      option('V', "View on screen."),
      option('P', "Print (using DOS - PRINT command)"),
      option('1', "LPT1: Print queue"),
      option('2', "LPT2: Print queue"),
      option('3', "LPT3: Print queue"),
      option('R', "Return to D.A.R.V."),
      option('E', "Exit to DOS."),
      "\xBA" + std::string(16, ' ') + "\xB3>>   <<\xB3" + std::string(52, ' ') + "\xBA",
      "\xC8" + std::string(77, '\xCD') + "\xBC",
  };
}

class ReportOptions : public ScreenScenario {
 protected:
  // Can be called several times in one test: the keyboard and its stored screens start afresh,
  // while the transcript, the waits and the bell count go on.
  BoxChoice Run(std::vector<int> keys) {
    UseKeys(std::move(keys));
    return ShowReportOptions();
  }

  ScratchDirectory scratch;
};

TEST_F(ReportOptions, DrawsTheBoxOverTheScreenAndLeavesColumn80) {
  WriteScreenText("\x1b[5;1HDARV LAST SCREEN");
  // Stops at row 24, since a character in column 80 of row 25 would scroll the screen.
  for (int row = 1; row <= 24; ++row) WriteScreenText("\x1b[" + std::to_string(row) + ";80HZ");
  EXPECT_EQ(Run({'e'}), BoxChoice::Exit);
  std::vector<std::string> box = ExpectedBox();
  // Rows 8 to 19 match entries 0 to 11 of the box, and the Z behind them shows column 80
  // untouched.
  for (int row = 8; row <= 19; ++row) EXPECT_EQ(screen.Row(row), box[row - 8] + "Z") << "row " << row;
  EXPECT_EQ(screen.TrimmedRow(5), "DARV LAST SCREEN" + std::string(63, ' ') + "Z");
  EXPECT_TRUE(screen.transcript.ends_with("<18,22><key>")) << "E echoes nothing";
}

TEST_F(ReportOptions, RAndEInEitherCaseEndTheBox) {
  for (int key : {'r', 'R'}) EXPECT_EQ(Run({key}), BoxChoice::RunAgain);
  for (int key : {'e', 'E'}) EXPECT_EQ(Run({key}), BoxChoice::Exit);
}

TEST_F(ReportOptions, AWrongKeyBeepsShowsBothMessagesAndRestoresRow18) {
  EXPECT_EQ(Run({'x', kUp, 'e'}), BoxChoice::Exit);
  EXPECT_EQ(screen.bells(), 2);
  std::string arrows = ExpectedBox()[10];
  std::string please = arrows, pressed = arrows;
  // Offset 8 is column 9, and 7 characters reach column 15. The second message fills 18 characters
  // from column 29, so the frame lines stay whole.
  please.replace(8, 7, "Please ");
  pressed.replace(8, 7, "Please ");
  pressed.replace(28, 18, "Press correct key ");
  // Each wrong key causes two waits, first with one message and then with both. The added blank is
  // column 80, which Row includes and the box does not.
  const std::vector<std::pair<int, std::string>> expected{
      {1, please + " "}, {2, pressed + " "}, {1, please + " "}, {2, pressed + " "}};
  EXPECT_EQ(waits, expected);
  ASSERT_EQ(keyboard->screens.size(), 3u);
  // The third key read comes after both wrong keys, so its screen shows row 18 as it was restored.
  EXPECT_EQ(keyboard->screens[2][18], arrows);
  EXPECT_TRUE(screen.transcript.ends_with("<18,1>" + arrows + "\n<18,22><key>"));
  // The search starts at 1 to pass over the "<8,1>" of the first drawing at position 0.
  EXPECT_EQ(screen.transcript.find("<8,1>", 1), std::string::npos) << "the box is not redrawn";
}

TEST_F(ReportOptions, ViewEchoesTheCapitalAndAnExtendedKeyAtTheEndCountsAsWrong) {
  WriteBytes("REPORT.LIS", "hello\n");
  EXPECT_EQ(Run({'v', kUp, 'e'}), BoxChoice::Exit);
  EXPECT_NE(screen.transcript.find("<18,22><key>V\n<20,1>hello\n" + kEndPrompt + "<CLS><8,1>"), std::string::npos)
      << screen.transcript;
  // The arrow is used twice: it answers the end prompt, and back at the box it counts as a wrong
  // key, with one bell and two waits. The e is then read as usual.
  EXPECT_EQ(screen.bells(), 1);
  EXPECT_EQ(waits.size(), 2u);
}

TEST_F(ReportOptions, CopiesTheReportToThePrinterPortsByteForByte) {
  const std::string report("head\r\n\x1b[2J\0\xff\n", 11);
  WriteBytes("REPORT.LIS", report);
  // The three variables cover the kinds of target: a file, a command after "|", and a path that
  // cannot be opened.
  Environment lpt1("LPT1", (scratch.path / "lpt1.out").string());
  Environment lpt2("LPT2", "|cat > piped.out");
  Environment lpt3("LPT3", "/nonexistent/folder/lpt3");
  EXPECT_EQ(Run({'1', '2', '3', 'e'}), BoxChoice::Exit);
  EXPECT_EQ(ReadBytes("lpt1.out"), report);
  EXPECT_EQ(ReadBytes("piped.out"), report);
  ASSERT_EQ(keyboard->screens.size(), 4u);
  // Entry 0 is the screen before the first key, so entry n shows what the nth key left behind.
  for (int row = 20; row <= 23; ++row) EXPECT_EQ(keyboard->screens[1][row], "") << "row " << row;
  EXPECT_EQ(keyboard->screens[3][20], "*** ERROR ***  Path not found");
  EXPECT_NE(screen.transcript.find("<18,22><key>1\n"), std::string::npos);
}

TEST_F(ReportOptions, APrinterPortThatIsAFileIsAddedTo) {
  // darv's labels went to the same LPT1 file before the report is copied there.
  WriteBytes("REPORT.LIS", "report\r\n");
  WriteBytes("lpt1.out", "labels\r\n");
  Environment lpt1("LPT1", "lpt1.out");
  EXPECT_EQ(Run({'1', '1', 'e'}), BoxChoice::Exit);
  EXPECT_EQ(ReadBytes("lpt1.out"), "labels\r\nreport\r\nreport\r\n");
  EXPECT_EQ(keyboard->screens[2][20], "") << "nothing to tell";
}

TEST_F(ReportOptions, ThePrinterCommandInheritsNoFileOfTheCopy) {
  WriteBytes("REPORT.LIS", "report\n");
  // The shell lists its own open files through /proc, then drains its input so that the copy can
  // finish.
  Environment lpt1("LPT1", "|ls -l /proc/$$/fd > fds.out; cat > /dev/null");
  EXPECT_EQ(Run({'1', 'e'}), BoxChoice::Exit);
  std::string fds = ReadBytes("fds.out");
  // The pipe must be in the list; otherwise an empty listing would pass the next check.
  EXPECT_NE(fds.find("pipe:"), std::string::npos) << fds;
  EXPECT_EQ(fds.find("REPORT.LIS"), std::string::npos) << fds;
}

TEST_F(ReportOptions, AReportThatIsNotAFileIsToldAndNeverWaitedOn) {
  Environment lpt1("LPT1", "lpt1.out");
  for (bool fifo : {true, false}) {
    fs::remove("REPORT.LIS");
    // Opening a FIFO to read normally waits for a writer, and there is none; the time limit below
    // would show such a wait.
    if (fifo) ASSERT_EQ(mkfifo("REPORT.LIS", 0600), 0);
    else fs::create_directory("REPORT.LIS");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run({'1', 'v', 'x', 'e'}), BoxChoice::Exit);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(keyboard->screens[1][20], "*** ERROR ***  REPORT.LIS is not a regular file") << fifo;
    // The message takes the place of the report's text, and the unreadable report then counts as
    // one empty line before the end prompt.
    EXPECT_NE(screen.transcript.find("V\n<20,1>*** ERROR ***  REPORT.LIS is not a regular file\n\n" + kEndPrompt),
              std::string::npos)
        << screen.transcript;
    EXPECT_FALSE(fs::exists("lpt1.out"));
    // Otherwise the second round could find the message of the first.
    screen.transcript.clear();
  }
  // Put there after it was looked for: the open neither waits nor reads it.
  fs::remove("REPORT.LIS");
  ASSERT_EQ(mkfifo("REPORT.LIS", 0600), 0);
  // Called directly, without the box in front, so that the copy itself has to notice the FIFO.
  CopyFileTo("REPORT.LIS", "LPT1");
  EXPECT_NE(screen.transcript.find("*** ERROR ***  REPORT.LIS is not a regular file"), std::string::npos);
  EXPECT_FALSE(fs::exists("lpt1.out"));
}

TEST_F(ReportOptions, RefusesToCopyTheReportOntoItself) {
  const std::string report = "keep me\n";
  WriteBytes("REPORT.LIS", report);
  fs::create_symlink("REPORT.LIS", "link.lis");
  // The same file under three names, one through a link, so comparing names as text would not be
  // enough.
  Environment lpt1("LPT1", "./REPORT.LIS");
  Environment lpt2("LPT2", (scratch.path / "link.lis").string());
  Environment lpt3("LPT3", "REPORT.LIS");
  EXPECT_EQ(Run({'1', '2', '3', 'e'}), BoxChoice::Exit);
  EXPECT_EQ(ReadBytes("REPORT.LIS"), report);
  for (int copy = 1; copy <= 3; ++copy)
    EXPECT_EQ(keyboard->screens[copy][20], "*** ERROR ***  File cannot be copied onto itself") << "LPT" << copy;
}

TEST_F(ReportOptions, APrinterThatTakesNothingIsCancelledOrGivenUp) {
  struct Case {
    const char* what;
    std::string lpt1;  // "fifo" is a FIFO in the scratch directory
    bool reader;       // someone holds the FIFO open but never reads
    std::vector<int> typed;
    std::string told;
  };
  // The copy can get stuck in four places: opening a FIFO without a reader, filling one that is
  // not emptied, feeding a command that does not read, and waiting for a command to end. Escape or
  // Ctrl+C cancels, other keys do not, and without a key the patience runs out.
  const Case cases[] = {
      {"FIFO nobody reads, Escape", "fifo", false, {'x', kEscape}, "Printing cancelled"},
      {"FIFO nobody reads, no key", "fifo", false, {}, "Printer not ready"},
      {"FIFO read by nobody, Ctrl+C", "fifo", true, {3}, "Printing cancelled"},
      {"FIFO read by nobody, no key", "fifo", true, {}, "Printer not ready"},
      {"command that reads nothing, Ctrl+C", "|sleep 31", false, {3}, "Printing cancelled"},
      {"command that reads nothing, no key", "|sleep 32", false, {}, "Printer not ready"},
      {"command that never ends, Escape", "|cat > /dev/null; sleep 33", false, {kEscape}, "Printing cancelled"},
  };
  WriteBytes("REPORT.LIS", std::string(1 << 20, 'r'));  // more than any pipe holds
  // Short enough for the cases without a key to end well within the five seconds checked below.
  SetPrinterPatience(std::chrono::milliseconds(300));
  for (const Case& c : cases) {
    fs::remove("fifo");
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    // O_NONBLOCK lets this open return at once; without it the test would wait here for a writer.
    int reader = c.reader ? open("fifo", O_RDONLY | O_NONBLOCK) : -1;
    Environment lpt1("LPT1", c.lpt1);
    UseKeys({'1', 'e'});
    keyboard->typed.assign(c.typed.begin(), c.typed.end());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ShowReportOptions(), BoxChoice::Exit) << c.what;
    // The commands sleep for over 30 seconds, so finishing in five shows that they are not waited
    // for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    ASSERT_EQ(keyboard->screens.size(), 2u) << c.what;
    EXPECT_EQ(keyboard->screens[1][20], "*** ERROR ***  " + c.told) << c.what;
    EXPECT_EQ(keyboard->screens[1][8], ExpectedBox()[0]) << c.what << ": the box is back";
    if (reader >= 0) close(reader);
  }
  // The setting is not tied to the fixture, so it would carry over to later tests.
  SetPrinterPatience(std::chrono::seconds(10));
}

TEST_F(ReportOptions, CopiesNothingWithoutAReport) {
  Environment lpt1("LPT1", (scratch.path / "lpt1.out").string());
  EXPECT_EQ(Run({'1', 'e'}), BoxChoice::Exit);
  EXPECT_FALSE(fs::exists("lpt1.out"));
  // A missing report is passed over in silence: no message, and no printer file created.
  EXPECT_EQ(keyboard->screens[1][20], "");
}

TEST_F(ReportOptions, PrintHandsTheReportToLpAndWaitsWhenItFails) {
  WriteBytes("report.lis", "r\n");
  fs::create_directory("bin");
  // Each call appends its arguments to lp.args and ends with the status in lp.status, so the test
  // can choose success or failure.
  WriteBytes("bin/lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> lp.args\nexit $(cat lp.status)\n", true);
  WriteBytes("lp.status", "0");
  Environment path("PATH", (scratch.path / "bin").string() + ":/usr/bin:/bin");
  Environment comspec("COMSPEC", "");
  EXPECT_EQ(Run({'p', 'e'}), BoxChoice::Exit);
  EXPECT_NE(screen.transcript.find("<18,22><key>P\n<20,1><CLS><8,1>"), std::string::npos) << screen.transcript;
  WriteBytes("lp.status", "1");
  screen.transcript.clear();
  // One key more than before: after a failure the x answers the end prompt, which success skips.
  EXPECT_EQ(Run({'P', 'x', 'e'}), BoxChoice::Exit);
  EXPECT_EQ(ReadBytes("lp.args"), "report.lis\nreport.lis\n");
  EXPECT_NE(screen.transcript.find("P\n<20,1>" + kEndPrompt + "<CLS><8,1>"), std::string::npos) << screen.transcript;
}

TEST_F(ReportOptions, APrintThatHangsIsCancelledByEscape) {
  WriteBytes("report.lis", "r\n");
  fs::create_directory("bin");
  // exec turns the script into the sleep itself, so no second process is left behind it.
  WriteBytes("bin/lp", "#!/bin/sh\nexec sleep 37\n", true);
  Environment path("PATH", (scratch.path / "bin").string() + ":/usr/bin:/bin");
  Environment comspec("COMSPEC", "");
  UseKeys({'p', 'x', 'e'});
  // The typed Escape stops the print command; the scripted x then answers the end prompt that
  // follows the message.
  keyboard->typed = {kEscape};
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ShowReportOptions(), BoxChoice::Exit);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(screen.transcript.find("P\n<20,1>*** ERROR ***  Printing cancelled\n" + kEndPrompt), std::string::npos)
      << screen.transcript;
}

}  // namespace
}  // namespace darvrun
