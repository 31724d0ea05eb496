// What the parts of the console library share among themselves; nothing
// outside console/ includes this.
#pragma once

#include <string>
#include <utility>

// What ReadItem and ReadLine return at the end of a file.
inline const std::string kEndOfFile(1, '\x1a');

// Waits for Enter, passing over every other key (after a message of the file
// trap or of the colour file).
void WaitForEnter();

// Each part's own state as it is before InitConsole (ResetConsoleState calls them).
void ResetScreenState();
void ResetKeyState();
void ResetFileState();

// --- The file routines' error trap (files.cpp) ---------------------------------------

namespace file_error {
constexpr int kBadFileNumber = 52, kFileNotFound = 53, kBadFileMode = 54, kDeviceError = 57;
constexpr int kFileExists = 58, kDiskFull = 61, kPastEnd = 62, kBadFileName = 64;
constexpr int kTooManyFiles = 67, kPermissionDenied = 70, kAccessError = 75;
}  // namespace file_error

// Every failed file operation ends here: ioOk = 0. A missing or bad file, a bad
// file number, a name already taken and the end of the file are left to the
// caller; any other failure is also written at the cursor, with the wait for
// Enter said.
void Trap(int code);
// The trap with the code of errno.
void TrapErrno();
// A name that stands for something other than a regular file (a FIFO, a
// directory, a device) is refused without a word: ioOk = 0, and FileFailureText
// gives the caller the reason to show.
void RefuseNotRegularFile();
// A name the file routines can open: not empty, no NUL byte, not ending in "/".
bool IsUsableFileName(const std::string& name);

// --- Names and directories (directory.cpp) ---------------------------------------------

// Splits a path into its directory (with the final "/", or empty) and its name.
std::pair<std::string, std::string> SplitPath(const std::string& path);
bool IsRegularFile(const std::string& path);

// --- The writer (file_writer.cpp) ------------------------------------------------------

// Whether the named file may be written (replaced whole, or appended to) as a
// plain open for output would allow it: an existing file must be a regular file
// the user may write, and the directory must take a new file where one is made.
// False after the trap or the refusal.
bool MayWriteFile(const std::string& name, bool replacing);
