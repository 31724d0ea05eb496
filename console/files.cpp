// The file routines by number and their error trap: input files read by the
// readers (file_readers.cpp), output kept in memory until the close hands it to
// the writer (file_writer.cpp) in one piece.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>

#include "console/console.h"
#include "console/console_parts.h"
#include "console/open_files.h"
#include "console/pc/pc.h"

int ioOk = -1;
bool fileErrorsQuiet = false;

// --- The error trap of the file routines ------------------------------------------

namespace {

using namespace file_error;

bool refusedNotRegular = false;  // the last failure was a name that is not a regular file

int CodeOfErrno(int error) {
  switch (error) {
    case ENOENT: case ENOTDIR: return kFileNotFound;
    case ENAMETOOLONG: case EINVAL: case EILSEQ: return kBadFileName;
    case EBADF: return kBadFileNumber;
    case ENOSPC: case EFBIG: case EDQUOT: return kDiskFull;
    case EACCES: case EPERM: case EROFS: case ETXTBSY: return kPermissionDenied;
    case EISDIR: return kAccessError;
    case EMFILE: case ENFILE: return kTooManyFiles;
    default: return kDeviceError;
  }
}

}  // namespace

// A line that would run past column 79 from the cursor (at a progress mark
// near the end of its row) starts further left on the row, so it is read whole
// and a border in column 80 stays.
void Trap(int code) {
  ioOk = 0;
  refusedNotRegular = false;
  if (code == kBadFileNumber || code == kFileNotFound || code == kPastEnd || code == kBadFileName ||
      code == kFileExists)
    return;
  if (fileErrorsQuiet) return;
  const std::string text = "ERROR #" + NumberText(static_cast<float>(code)) + " IN STDIO MODULE - Press Enter";
  const int lastColumn = pc::kColumns - 1;
  const int length = static_cast<int>(text.size());
  if (CursorColumn() + length - 1 > lastColumn) Locate(CursorRow(), std::max(1, lastColumn - length + 1));
  PrintText(text);
  WaitForEnter();
}

void TrapErrno() { Trap(CodeOfErrno(errno)); }

void RefuseNotRegularFile() {
  ioOk = 0;
  refusedNotRegular = true;
}

std::string FileFailureText(const std::string& name, const std::string& failure) {
  return name + (ioOk == 0 && refusedNotRegular ? " is not a regular file" : failure);
}

bool IsUsableFileName(const std::string& name) {
  return !name.empty() && name.find('\0') == std::string::npos && name.back() != '/';
}

// --- Open files -------------------------------------------------------------------

int cachedNumber = 0;
OpenTextFile* cachedFile = nullptr;

namespace {

std::map<int, OpenTextFile> openFiles;

void ForgetCachedFile() { cachedFile = nullptr; }

OpenTextFile* FileOfNumber(int number) {
  if (cachedFile && cachedNumber == number) return cachedFile;
  auto it = openFiles.find(number);
  if (it == openFiles.end()) return nullptr;
  cachedNumber = number;
  cachedFile = &it->second;
  return cachedFile;
}

// Opens an existing regular file for reading, close-on-exec and without
// waiting on what is not a regular file. False after the trap or the refusal.
bool OpenInput(OpenTextFile& file) {
  int descriptor = ::open(file.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    TrapErrno();
    return false;
  }
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    RefuseNotRegularFile();
    return false;
  }
  file.descriptor = descriptor;
  // A database file is read in one block; a larger file in blocks of its limit.
  file.blockSize = static_cast<size_t>(std::clamp<long long>(info.st_size + 1, 4096, 8LL << 20));
  return true;
}

// Drops a file without committing it: output not yet handed over is thrown
// away (the file on the disk stays as it was), input is closed.
void DropOpenFile(OpenTextFile& file) {
  if (file.descriptor >= 0) ::close(file.descriptor);
  file.descriptor = -1;
  file.output.clear();
}

}  // namespace

OpenTextFile* LookUpFileFor(int number, bool forReading) {
  OpenTextFile* file = FileOfNumber(number);
  if (!file) {
    Trap(kBadFileNumber);
    return nullptr;
  }
  if ((file->mode == 'I') != forReading) {
    Trap(kBadFileMode);
    return nullptr;
  }
  return file;
}

int OpenFile(const std::string& name, int number, const std::string& mode) {
  ioOk = -1;
  // A number still busy is freed first. Whole-file output left unfinished there
  // is thrown away, never committed: only CloseFile puts a written file in place.
  if (OpenTextFile* busy = FileOfNumber(number)) {
    if (busy->mode == 'O')
      AbandonFile(number);
    else
      CloseFile(number);
  }
  ioOk = -1;
  char letter = mode.empty() ? ' ' : UpperCaseLetter(mode[0]);
  if (letter != 'I' && letter != 'O' && letter != 'A') {
    Trap(kBadFileMode);
    return ioOk;
  }
  if (!IsUsableFileName(name)) {
    Trap(kBadFileName);
    return ioOk;
  }
  OpenTextFile file;
  file.mode = letter;
  file.name = name;
  if (letter == 'I') {
    file.name = FindFileName(name);
    if (file.name.empty()) {
      Trap(kFileNotFound);
      return ioOk;
    }
    if (!OpenInput(file)) return ioOk;
  } else if (!MayWriteFile(name, letter == 'O')) {
    return ioOk;
  }
  ForgetCachedFile();
  openFiles[number] = std::move(file);
  return ioOk;
}

void PrintTo(int number, const std::string& text) { WriteTo(number, text + "\r\n"); }

void WriteTo(int number, const std::string& bytes) {
  ioOk = -1;
  if (OpenTextFile* file = FileFor(number, false)) file->output += bytes;
}

void CloseFile(int number) {
  ioOk = -1;
  OpenTextFile* file = FileOfNumber(number);
  if (!file) return;
  OpenTextFile closing = std::move(*file);
  ForgetCachedFile();
  openFiles.erase(number);
  if (closing.mode == 'O') {
    WriteWholeFile(closing.name, closing.output);
  } else if (closing.mode == 'A') {
    AppendToFile(closing.name, closing.output);
  } else if (::close(closing.descriptor) != 0) {
    TrapErrno();
  }
}

void AbandonFile(int number) {
  auto it = openFiles.find(number);
  if (it == openFiles.end()) return;
  DropOpenFile(it->second);
  ForgetCachedFile();
  openFiles.erase(it);
}

void DeleteFile(const std::string& name) {
  ioOk = -1;
  std::string existing = FindFileName(name);
  if (existing.empty()) {
    Trap(name.empty() ? kBadFileName : kFileNotFound);
    return;
  }
  if (::unlink(existing.c_str()) != 0) TrapErrno();
}

void ResetFileState() {
  ioOk = -1;
  fileErrorsQuiet = false;
  refusedNotRegular = false;
  // Files left open by an interrupted scenario are dropped; output that was
  // never closed leaves the file on the disk as it was.
  for (auto& [number, file] : openFiles) DropOpenFile(file);
  ForgetCachedFile();
  openFiles.clear();
}
