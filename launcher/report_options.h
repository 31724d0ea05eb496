// The REPORT OPTIONS box over the report a run left: the pager, PRINT, the copy
// to a printer port, a new run or the exit.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace darvrun {

enum class BoxChoice { RunAgain, Exit };

// Draws the box at rows 8 to 19 over whatever the screen shows and handles keys
// until R or E.
BoxChoice ShowReportOptions();

// Shows REPORT.LIS 23 lines a page, each cut to 79 characters; Escape while a
// long line is read leaves it.
void ViewReport();

// A line of the report holds at most this many characters; the rest of a longer
// line is read and dropped.
constexpr size_t kLineLimit = 127;

// A non-empty name (leading blanks skipped) closes the open file and opens the
// named one; an empty name goes on with the open file. Gives the next line
// without its line feed and with every carriage return dropped; with no file
// open the line is empty and textEndOfFile is set, as it is when the end of the
// file is met while the line is read. A long line is read in blocks; Escape
// typed meanwhile stops it and sets textReadStopped (and textEndOfFile), and
// Ctrl+C ends the launcher.
void ReadTextLine(std::string_view fileName, std::string& line);
void CloseTextFile();
extern bool textEndOfFile;
extern bool textReadStopped;

// Copies the source byte for byte to the destination: "LPT1", "LPT2" or "LPT3"
// (where the variable of that name sends it: a path, or "|command" piped into;
// `lp -o raw` when it is unset) or a file path. The copy never blocks: while a
// destination does not take the bytes, Escape or Ctrl+C cancels it, and one
// that takes nothing for ten seconds is given up. Failures, both of those
// included, are told through ShowSystemError's line.
void CopyFileTo(std::string_view source, std::string_view destination);
// Tests shorten the ten seconds.
void SetPrinterPatience(std::chrono::milliseconds patience);

// "*** ERROR ***  " and the text of the DOS error code, then a new line.
void ShowSystemError(int code);
// The same for a failure that has no DOS code.
void ShowErrorText(std::string_view text);
// Tells, on that line, that the name stands for something that is not an
// ordinary file (a FIFO, a directory), which is never opened or waited on.
// False, and nothing written, when it does not.
bool TellIfNotAFile(std::string_view name);

// Waits until the seconds of the time of day have changed `count` times. Keys
// typed meanwhile are dropped (they were typed before the user saw why the box
// waits); Ctrl+C ends the launcher at once.
void WaitSecondTicks(int count);
// Tests replace the wait (to look at the screen while it lasts).
void SetSecondTickWait(std::function<void(int)> wait);

}  // namespace darvrun
