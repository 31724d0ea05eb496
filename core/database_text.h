// The .DAR database file as bytes, with nothing of the screen: the reader that
// takes a whole file into a staged image before anything in memory is touched,
// and the writer of the record store's text. darv's Load, Merge and Save and
// darvcsv share them, so both read and write the format the same way.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/state.h"

// A cell read straight into its place among the image's cells, with no copy on the way.
struct ImageCell {
  explicit ImageCell(int fileNumber);
  std::string text;
};

// A whole file as read: the counts, each field's name and formula, and the
// cells record by record (field f of record i + 1 is cells[i * fields + f - 1]).
struct DatabaseImage {
  int records = 0;
  int fields = 0;
  std::array<std::string, kMaxFields + 1> names;
  std::array<std::string, kMaxFields + 1> formulas;
  std::vector<ImageCell> cells;
  FileIdentity identity;  // the file as it was found before the reading
};

// What a line adds to the text it holds: its two quotes and CR LF.
constexpr size_t kQuotedLineExtra = 4;

// Called with each record number as records are read or written (progress), or nullptr.
using RecordProgress = void (*)(int record);

// Reads the named file (found without regard to case) into the image, with
// room for at most `roomForRecords` records. False when it is refused: `error`
// holds the message, or is empty when the file cannot be opened at all.
// Fills only the image; the program's tables are not touched.
bool ReadDatabaseImage(const std::string& fileName, int roomForRecords, DatabaseImage& image,
                       std::string& error, RecordProgress progress, int firstRecordNumber);

// A field line split at its last "!!" into the name (left in `line`) and the
// formula: RATE! with the formula F1*2 is stored as RATE!!!F1*2. No "!!": no formula.
void SplitFieldLine(std::string& line, std::string& formula);

// The field line of a name and its formula, SplitFieldLine's way back. A name
// holding "!!" (only an outside file can bring one) is followed by "!!" even
// without a formula, so it reads back as it was.
std::string FieldLine(const std::string& name, const std::string& formula);

// The whole database file as it is written from the record store: counts,
// field lines, the cells in the order the user sees the records. CR LF ends
// every line.
std::string DatabaseFileText(RecordProgress progress);
