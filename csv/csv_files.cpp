/*
 * Moves whole byte strings between the program and its files or standard streams, and words the
 * refusals. The reading and writing routines return false with a reason and print nothing
 * themselves; the caller passes that reason to a Refuse, whose result of 1 serves as the exit
 * status.
 */
#include "csv/csv_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/console.h"

bool ReadInput(const std::string& name, size_t largest, std::string& bytes, std::string& error) {
  bool standard = name == "-";
  int fd = standard ? 0 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  struct stat info {};
  // The size only spares reallocations: a pipe has none to give, and a file may grow while it is
  // read, so the loop below relies on the end of input alone. The smaller of size and limit keeps
  // a huge file from claiming its full size in memory.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    bytes.reserve(std::min(static_cast<size_t>(info.st_size), largest) + 1);
  char block[1 << 16];
  bool ok = true;
  for (;;) {
    ssize_t got = ::read(fd, block, sizeof block);
    // A signal that interrupts the read is no failure; the same read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(block, static_cast<size_t>(got));
    // Tested after each block, so at most one block beyond the limit is ever held.
    if (bytes.size() > largest) {
      error = "larger than " + std::to_string(largest >> 20) + " MiB, more than any database holds";
      ok = false;
      break;
    }
  }
  // Descriptor 0 was not opened here, so it is left open.
  if (!standard) ::close(fd);
  return ok;
}

bool WriteStandardOutput(const std::string& bytes, std::string& error) {
  size_t done = 0;
  while (done < bytes.size()) {
    // One write may take only part of the bytes, as a pipe does; the next goes on from where it
    // stopped.
    ssize_t put = ::write(1, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that returns 0 sets no errno, so EIO gives the reason instead.
      error = std::strerror(put < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

std::string ShownName(const std::string& name, bool input) {
  if (IsStandardStream(name)) return input ? "standard input" : "standard output";
  return name;
}

int Refuse(std::ostream& messages, const std::string& file, const std::string& text) {
  messages << "darvcsv: " << file << ": " << text << '\n';
  return 1;
}

int Refuse(std::ostream& messages, const std::string& file, int row, int column, const std::string& text) {
  return Refuse(messages, file + ", row " + std::to_string(row) + ", column " + std::to_string(column), text);
}

int RefuseWrite(std::ostream& messages, const std::string& file) {
  // The write keeps the errno of its first failure; a name it refused at
  // sight sets none (the caller clears errno before the write).
  std::string reason = errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : "";
  std::string text = FileFailureText("", "could not be written" + reason + "; nothing changed");
  // Refuse already puts a blank behind the file name's colon, so a leading one is dropped.
  return Refuse(messages, file, text.starts_with(' ') ? text.substr(1) : text);
}

// The earlier setting is kept and put back, so nested objects leave the flag as they found it.
QuietFileErrors::QuietFileErrors() : was_(fileErrorsQuiet) { fileErrorsQuiet = true; }
QuietFileErrors::~QuietFileErrors() { fileErrorsQuiet = was_; }
