// The outside ends of darvcsv: the CSV file or the standard streams, the
// database file's name, and the messages, each beginning with "darvcsv: " and
// the file it is about.
#pragma once

#include <ostream>
#include <string>

// "-" (or nothing) for the standard input or output.
inline bool IsStandardStream(const std::string& name) { return name.empty() || name == "-"; }

// The whole input, a named file or the standard input ("-"), of at most
// `largest` bytes. False, with the reason, when it cannot be read or is larger.
bool ReadInput(const std::string& name, size_t largest, std::string& bytes, std::string& error);
// The bytes on the standard output, every one of them. False, with the reason.
bool WriteStandardOutput(const std::string& bytes, std::string& error);

// The name messages give a file by: "standard input" or "standard output" for "-".
std::string ShownName(const std::string& name, bool input);

// Writes "darvcsv: ", the file, the text and a line end; returns 1, the status of a refusal.
int Refuse(std::ostream& messages, const std::string& file, const std::string& text);
// The same with the row and column of a CSV file: "IN.csv, row 3, column 2: ...".
int Refuse(std::ostream& messages, const std::string& file, int row, int column, const std::string& text);
// A file the safe write could not put in place, told with the reason (the
// old file, if any, is as it was); returns 1. Called right after the write.
int RefuseWrite(std::ostream& messages, const std::string& file);

// While it lives, a failed file routine of the console library only clears
// ioOk: darvcsv shows no screen and waits for no key.
class QuietFileErrors {
 public:
  QuietFileErrors();
  ~QuietFileErrors();
  QuietFileErrors(const QuietFileErrors&) = delete;
  QuietFileErrors& operator=(const QuietFileErrors&) = delete;

 private:
  bool was_;
};
