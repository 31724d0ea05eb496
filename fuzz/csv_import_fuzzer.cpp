// darvcsv's import over arbitrary bytes (the first byte's low bit picks
// --cp437). A refused CSV writes nothing and says why; an accepted one is
// written as a database file that darv's own Load reads back record for
// record, and whose export gives the same cells again.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "console/pc/headless.h"
#include "core/database_file.h"
#include "core/database_text.h"
#include "core/program_reset.h"
#include "core/state.h"
#include "csv/csv_table.h"
#include "csv/darvcsv.h"
#include "formula/formula.h"
#include "fuzz/fuzz_support.h"
#include "tests/core/database_snapshot.h"

namespace {

// A cell of the CSV after the fixes of the import: a line end a blank, a
// double quote an apostrophe.
std::string Fixed(const std::string& cell) {
  std::string fixed;
  for (size_t i = 0; i < cell.size(); ++i) {
    char c = cell[i];
    if (c == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n') ++i;
    fixed += c == '\r' || c == '\n' ? ' ' : c == '"' ? '\'' : c;
  }
  return fixed;
}

// The cells an export of the imported file must give: the CSV's own, fixed,
// each row as wide as the header, a field line as the file writes it, and a
// formula field's cells as recalculated (a number, a time or NONVALID: ASCII).
using Rows = std::vector<std::vector<std::string>>;

Rows ReadRows(const std::string& text) {
  CsvRows csv;
  Require(ReadCsv(text, csv).row == 0);
  Rows rows;
  for (const auto& row : csv.rows) rows.emplace_back(row.begin(), row.end());
  return rows;
}

Rows ExpectedRows(const std::string& csv) {
  Rows rows = ReadRows(csv);
  for (size_t r = 0; r < rows.size(); ++r) {
    rows[r].resize(fieldCount);
    for (int f = 1; f <= fieldCount; ++f) {
      std::string& cell = rows[r][f - 1];
      if (r == 0) {
        std::string formula;
        SplitFieldLine(cell, formula);
        cell = FieldLine(cell, formula);
      } else {
        cell = IsCalculatedField(f) ? recordData[r][f] : Fixed(cell);
      }
    }
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterFuzzScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  pc::HeadlessMachine& machine = pc::InstallHeadless();
  pc::ResetVideo();
  ResetProgramState();
  std::filesystem::remove("FUZZ.DAR");
  WriteFuzzFile("FUZZ.csv", data + 1, size - 1);
  CsvOptions options{.cp437 = (data[0] & 1) != 0, .force = false};

  std::ostringstream messages;
  int status = ImportCsv("FUZZ.csv", "FUZZ", options, messages);
  if (status != 0) {
    Require(status == 1);
    Require(messages.str().starts_with("darvcsv: FUZZ.csv"));
    Require(!std::filesystem::exists("FUZZ.DAR"));
    return 0;
  }
  DatabaseSnapshot imported = TakeSnapshot();
  std::string csv(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!options.cp437 && csv.starts_with("\xEF\xBB\xBF")) csv.erase(0, 3);
  Rows expected = ExpectedRows(csv);

  // darv's Load: no message (nothing to acknowledge), the same records.
  ResetProgramState();
  machine.Type(std::string(kMaxFields + 2, '\r'));
  mergeBase = 0;
  Require(LoadDatabase("FUZZ.DAR"));
  Require(TakeSnapshot() == imported);

  // Exported again, the same cells.
  Require(ExportCsv("FUZZ.DAR", "BACK.csv", options, messages) == 0);
  std::ifstream file("BACK.csv", std::ios::binary);
  std::string exported((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Require(ReadRows(exported) == expected);
  return 0;
}
