// The files open by number, shared by the file routines (files.cpp) and the
// readers (file_readers.cpp); nothing outside console/ includes this.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct OpenTextFile {
  char mode = 'I';  // I input, O whole-file output, A append
  std::string name;  // the file as named at the open (input: the name found)
  // Output is kept here and handed to the disk by CloseFile in one write, so no
  // file on the disk is touched before then.
  std::string output;
  // Input is read by blocks (a database file in one): bytes `position` to
  // `length` of `buffer` were read and are not yet used, up to a byte 26 at most.
  // The buffer is never cleared first: the read overwrites it.
  int descriptor = -1;
  std::unique_ptr<char[]> buffer;
  size_t capacity = 0;
  size_t length = 0;
  size_t position = 0;
  size_t blockSize = 0;
  bool allRead = false;  // a byte 26, the physical end or a read failure was met
  bool endedAtByte26 = false;  // the end met was a byte 26
  const char* next() const { return buffer.get() + position; }
  const char* end() const { return buffer.get() + length; }
};

// The file the last lookup found, so a run of reads does not search the table
// for each item (null when the table has changed since).
extern int cachedNumber;
extern OpenTextFile* cachedFile;

// FileFor when the number is not the one of the last lookup.
OpenTextFile* LookUpFileFor(int number, bool forReading);

// The file open under the number for the mode group (reading or writing), or
// nullptr after the trap (no such number, or the other group).
inline OpenTextFile* FileFor(int number, bool forReading) {
  if (cachedFile && cachedNumber == number && (cachedFile->mode == 'I') == forReading) return cachedFile;
  return LookUpFileFor(number, forReading);
}
