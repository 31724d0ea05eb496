// The STDIO module: screen set-up and colours with VEL.CFG, the writing
// routines, key reading and the mouse, and the text-file routines with their
// error trap. Rows and columns count from 1; row 25 is never written by the
// clearing routines. The line editor and prompts are in console/input.h.
// The chief header of the module, whose routines are in screen.cpp (writing and
// screen routines), keys.cpp (keys and the mouse), files.cpp (the files by
// number and their error trap), file_readers.cpp, file_writer.cpp (the one
// writer of files), directory.cpp (names without regard to case, the listing)
// and start.cpp (start-up with VEL.CFG and the end).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/number_text.h"
#include "console/pc/pc.h"

// Key codes returned by ReadKey and WaitKey (one-character strings).
namespace key {
constexpr char kIns = 1, kHome = 2, kF5 = 3, kDel = 4, kEnd = 5, kPgDn = 6;
constexpr char kBackspace = 8, kDown = 10, kUp = 11, kEnter = 13;
constexpr char kLeft = 14, kRight = 15, kRightButton = 16;
constexpr char kAltUp = 17, kAltDown = 18, kAltLeft = 19, kAltRight = 20;
constexpr char kCtrlUp = 21, kCtrlDown = 22, kCtrlLeft = 23, kCtrlRight = 24;
constexpr char kPgUp = 25, kCtrlPrtSc = 26, kEscape = 27;
constexpr char kF1 = 28, kF2 = 29, kF3 = 30, kF4 = 31;
}  // namespace key

extern int textColour;
extern int backColour;
extern int savedTextColour;
extern int savedBackColour;
extern int clearAttribute;  // backColour x 16 + textColour
extern int ioOk;            // -1 after a good file operation, 0 after a failed one
extern int mouseState;      // -31999 no driver, 0 found, -1 ready

// Start and end.
// Reads VEL.CFG (from ColourFilePath) unless the screen is monochrome, clears
// the screen and detects the mouse. True on a colour screen.
bool InitConsole();
void RestoreConsole();
// The colour file: the directory in VEL, "/", "VEL.CFG" (just "VEL.CFG" when VEL is unset).
std::string ColourFilePath();

// Writing at the cursor in the current colours (the PC's PRINT). Text that
// reaches column 80 is cut there: nothing is written outside the grid and
// nothing spills into the next row.
void PrintText(const std::string& text);
// The text, then a line end (cursor to column 1 of the next row).
void PrintLine(const std::string& text = "");
// A number in the number style: NumberText and one blank behind it (" 500 ").
void PrintNumber(float value);
// A whole number of 0 to 9,999,999 written at a place as PrintNumber writes it
// (" 12 "), the cursor left where PrintNumber leaves it. Cells that already show
// the same character in the colours in force are not written again, so a
// counter changes only in the digits that changed.
void PrintCount(int row, int column, int value);
// Column 81 is the place behind a row written to its end: CursorColumn gives it
// there, and Locate takes it (nothing more is written on that row).
void Locate(int row, int column);
int CursorRow();
int CursorColumn();
void ShowCursor(bool visible);
void Beep();

// Screen routines.
void ClearFromRow(int row);
void ClearLineFromRow(int row);
void ClearToScreenEnd();
void ClearToLineEnd();
void ClearScreen();
void ApplyColours();
void PrintReverse(const std::string& text);
void PrintBright(const std::string& text);
void PrintBlinking(const std::string& text);
void PrintMarked(const std::string& text);
void PrintCentred(const std::string& text);
void BlankField(int n);
// The whole screen, its cells and cursor, kept aside while an outside program
// has the terminal and put back after it, as a PC program copied its video memory.
using SavedScreen = pc::VideoMemory;
SavedScreen SaveScreen();
void RestoreScreen(const SavedScreen& screen);
// One row of the screen as it stands (characters and colours), to put back
// after a message or error line has been shown over it.
using SavedRow = std::array<pc::Cell, pc::kColumns>;
SavedRow SaveRow(int row);
void RestoreRow(int row, const SavedRow& saved);
// The cell attribute of a colour pair: the background's low three bits x 16 +
// text, where a text colour of 16 to 31 is text - 16 blinking (the top bit).
uint8_t CellAttribute(int text, int back);

// File routines. Each sets ioOk = -1 first; every failed open, read, write or
// close sets it to 0. A missing file, a bad name or number and the end of the
// file say nothing; any other failure writes "ERROR # n IN STDIO MODULE" at the
// cursor and waits for Enter. A name that stands for something other than a
// regular file (a FIFO, a directory, a device) is refused without a word and
// never waited on (FileFailureText words it). Names are matched without regard
// to case when opened (an exact match wins). Every file is opened close-on-exec.
// Output ("O" whole, "A" appended) is kept in memory and handed to the disk by
// CloseFile in one write, through WriteWholeFile or AppendToFile; the open
// already refuses what they would refuse (a file the user may not write, error
// 70). Readers take CR LF, LF or CR as the line end; a byte 26 ends the file;
// bytes are passed unchanged.
int OpenFile(const std::string& name, int number, const std::string& mode);  // returns ioOk
// The next item: up to a comma or the line end, leading blanks skipped, trailing
// ones dropped; an item in double quotes may hold commas and blanks and loses its
// quotes. "\x1a" at the end of the file.
std::string ReadItem(int number);
std::string ReadLine(int number);   // "\x1a" at the end of the file
void PrintTo(int number, const std::string& text);  // text and CR LF
void WriteTo(int number, const std::string& bytes);  // the bytes alone, no line end
// The one writer of whole files: the bytes go to a new temporary file beside
// the target (close-on-exec), are synced, and the temporary file is renamed over
// the target; on any failure the temporary file is removed before the trap
// tells it, and the old file stays as it was. Through a symbolic link the file
// linked to is replaced (the link stays); the new file keeps the old one's
// permissions; a file the user may not write is refused (error 70). Returns ioOk.
int WriteWholeFile(const std::string& name, const std::string& bytes);
// The same safe write under the first of the names that no file has (in any
// case), never replacing anything: the name is claimed by a hard link (or a
// rename that refuses an existing name), so two programs writing at once never
// take the same one. The new file gets the permissions of `permissionsOf` when
// that file exists. Returns the name written, or empty (ioOk = 0; every name
// taken is error 58, told to nobody).
std::string WriteWholeFileUnderFreeName(const std::vector<std::string>& names, const std::string& bytes,
                                        const std::string& permissionsOf);
// Appends the bytes to a file, created when missing; opened without blocking.
// A failed write takes back what it added (the file is as it was). Returns ioOk.
int AppendToFile(const std::string& name, const std::string& bytes);
// The error line's text for a failed file routine on `name`: "NAME is not a
// regular file" when that was the reason, else the name and `failure`.
std::string FileFailureText(const std::string& name, const std::string& failure);
// While set, a failed file operation only clears ioOk: nothing is written on
// the screen and no key is waited for (the way out after a signal, when nobody
// sees the screen any more).
extern bool fileErrorsQuiet;
void CloseFile(int number);
// Frees the number without committing anything: output not yet closed is
// thrown away and the file on the disk stays as it was; an input file is
// closed. Nothing is shown and ioOk is left alone. Does nothing when the number
// is not open.
void AbandonFile(int number);
// Guards an open file in a C++ scope: when the scope is left before CloseFile
// (an exception unwinding the stack, an early return), the file is abandoned.
// After CloseFile it does nothing.
class FileGuard {
 public:
  explicit FileGuard(int number) : number_(number) {}
  ~FileGuard() { AbandonFile(number_); }
  FileGuard(const FileGuard&) = delete;
  FileGuard& operator=(const FileGuard&) = delete;

 private:
  int number_;
};
void DeleteFile(const std::string& name);
// Lists the names that match the pattern, from the first'th on, in columns
// from the cursor down to lastRow at most (row 24 in any case). Returns the
// position of the first name that did not fit, or nothing when all were listed.
std::optional<size_t> ListFiles(const std::string& pattern, size_t first = 0, int lastRow = 24);
// The name of an existing file in the current directory that matches without
// regard to case (an exact match wins), or empty.
std::string FindFileName(const std::string& name);
// What tells one file on the disk from another: a file rewritten, replaced or
// removed since has another identity (a file touched in the same nanosecond,
// with the same size, does not).
struct FileIdentity {
  bool exists = false;
  unsigned long long device = 0, inode = 0;
  long long size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The identity of the file FindFileName finds; `exists` false when there is none.
FileIdentity IdentityOfFile(const std::string& name);
// The largest database file darv loads (8 MiB, far more than 500 records of 18
// fields can fill): darv refuses a larger file, and a Load or Merge whose data
// Save would write past it; darvsplt refuses a source so large, so that its new
// files always load.
constexpr long long kLargestDatabaseFile = 8LL << 20;
// Shows the screen as it stands now, for progress written during long work
// that reads no keys.
void UpdateScreen();

// Keyboard and mouse.
// a..z as A..Z, every other character as it is (keys, file names, menu letters).
char UpperCaseLetter(char c);
// The upper-case form in which Search and Re-Sort compare cells: UpperCaseLetter,
// and the accented small letters of code page 850 as their capitals. It works on
// the stored bytes as they are, so a few signs of code page 437 that share those
// codes fold too (a box corner, a Greek letter); that only matters for comparing.
char UpperCaseCellLetter(char c);
std::string UpperCaseCell(std::string_view text);
// The key code of a BIOS keystroke (the table above), or empty for a key that gives none.
std::string KeyCodeOf(pc::KeyStroke stroke);
std::string ReadKey();   // one key code, or empty when none is waiting
std::string WaitKey();   // waits for a key or a mouse button; upper-cased
// Waits until ReadKey returns a key (no mouse); used by the editor and the menus.
std::string NextKey();
int MouseCall(int function, int& m2, int& m3, int& m4);

// Outside programs and the printer (console/programs.cpp).
// Runs a program from an argument list (looked up along PATH, no shell) and waits
// for it. The terminal is handed over in its normal mode meanwhile and SIGINT and
// SIGQUIT are ignored, so Ctrl+C ends the child only; afterwards the terminal is
// taken back and the whole screen repainted. Its exit status, or -1 when it could
// not be started.
int RunProgram(const std::vector<std::string>& arguments);
// The pager on one file: the words of PAGER (else "more") and the file name as
// one more argument, as it stands.
std::vector<std::string> PagerCommand(const std::string& fileName);
// CP437 text in the terminal's character set, for a file a pager shows as the
// screen is shown: UTF-8 where the locale's character set is UTF-8 (the bytes
// from 128 up become their characters; ASCII and control codes stay), else the
// bytes as they are.
std::string TextForTerminal(std::string_view cp437);
// The printer LPT1. The variable LPT1 names a path to write to (appended to), or
// "|command" to pipe into (run by the command interpreter, COMSPEC else /bin/sh);
// unset, the output goes into "lp -o raw". The bytes are handed over as the
// destination takes them and never block the program: ClosePrinter waits for the
// rest watching the keyboard (Escape or Ctrl+C cancels) and gives up on a
// destination that takes nothing for ten seconds. OpenPrinter and ClosePrinter
// return what went wrong, for the caller's error line, or an empty text.
std::vector<std::string> PrinterCommand();  // empty: LPT1 names a path
std::string OpenPrinter();
void PrintToPrinter(const std::string& bytes);
std::string ClosePrinter();

// Puts every variable of the module back as it is before InitConsole and drops
// the open files (whole-file output never closed leaves the old file) (tests).
void ResetConsoleState();
