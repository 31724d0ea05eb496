// The database file as darvsplt reads and writes it: line by line, with the
// field lines kept whole (name, "!!" and formula), so the new files carry the
// source's fields unchanged.
#pragma once

#include <string>

// The outcome of reading the source. Every refusal leaves recordCount and
// fieldCount at 0, and nothing is stored beyond the tables.
enum class SourceRead {
  kRead,
  kNotOpened,       // no such file (or a bad name)
  kBadCounts,       // a first or second line that is not a whole number of 0 or more
  kTooManyRecords,  // more than 500 records
  kTooManyFields,   // more than 18 fields
  kShort,           // fewer lines than its counts announce
  kUnclosedQuote,   // a line that opens a quote and does not close it (cut short)
  kTooLarge,        // past the size darv loads, as it is or as a new file would hold it
};

// A line of the source as stored: a line that begins with a double quote loses
// its first and its last character (taken to be the closing quote); any other
// line is kept whole.
std::string StoredLine(const std::string& line);

// Reads the named file as file 1 into recordData, recordCount and fieldCount,
// writing "Loading r" at row 1, column 65 for each row, and closes it.
SourceRead ReadSource(const std::string& fileName);

// New file n as it is written: its counts, the source's field lines and the
// records given to it, in source order, with "Saving r" at row 1, column 65
// for every record.
std::string NewFileText(int n);
// The name of new file n: newFileName[n] and ".DAR".
std::string NewFileName(int n);
// Writes new file n whole, safely: false when it could not be written (after
// the file trap's message), and the file of that name is then as it was.
bool WriteNewFile(int n);
