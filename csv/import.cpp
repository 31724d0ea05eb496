// darvcsv import: a CSV file checked cell by cell, its formula fields
// recalculated as darv calculates a record being entered, and written as a
// database file through the safe write.
#include <array>
#include <cerrno>
#include <string_view>

#include "console/console.h"
#include "core/database_text.h"
#include "core/state.h"
#include "csv/cell_text.h"
#include "csv/csv_files.h"
#include "csv/csv_table.h"
#include "csv/darvcsv.h"
#include "formula/formula.h"

namespace {

// No CSV file that fits 500 records of 18 cells of 255 characters comes near it.
constexpr size_t kLargestCsvFile = 16u << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What an import found to tell once the file is written.
struct ImportNotes {
  CellFixes fixes;
  std::array<int, kMaxFields + 1> notNumbers{};   // per plain numeric field
  std::array<int, kMaxFields + 1> recalculated{};  // per formula field
};

std::string Counted(int n, const char* thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

class Import {
 public:
  Import(std::string file, const CsvOptions& options, std::ostream& messages)
      : file_(std::move(file)), options_(options), messages_(messages) {}

  // Row 1: one field line per column, each a name File Create takes, with "!!"
  // and a formula that compiles for a calculated field.
  bool ReadFields(const std::vector<std::string_view>& header) {
    if (header.size() > static_cast<size_t>(kMaxFields))
      return Fail(1, kMaxFields + 1, "more than 18 columns: a database has at most 18 fields");
    fieldCount = static_cast<int>(header.size());
    for (int f = 1; f <= fieldCount; ++f) {
      std::string line, fault;
      if (!CellFromCsv(header[f - 1], options_.cp437, line, nullptr, fault)) return Fail(1, f, fault);
      if (line.empty()) return Fail(1, f, "an empty header cell: every column needs a field name");
      std::string formula;
      SplitFieldLine(line, formula);
      if (std::string why = FieldNameFault(line); !why.empty())
        return Fail(1, f, "the field name " + line + ": " + why);
      if (!TranslateFormula(formula, f))
        return Fail(1, f, "the formula " + formula + " of " + line + " does not compile: " + formulaError);
      recordData[0][f] = line;
      fieldFormula[f] = formula;
    }
    return true;
  }

  // Rows 2 on: one record each, its missing cells empty.
  bool ReadRecords(const std::vector<std::vector<std::string_view>>& rows) {
    if (rows.size() - 1 > static_cast<size_t>(kMaxRecords))
      return Fail(kMaxRecords + 2, 1, "more than 500 records");
    recordCount = static_cast<int>(rows.size()) - 1;
    for (int r = 1; r <= recordCount; ++r) {
      const std::vector<std::string_view>& row = rows[r];
      if (row.size() > static_cast<size_t>(fieldCount))
        return Fail(r + 1, fieldCount + 1, "more cells than the header has fields (" + std::to_string(fieldCount) + ")");
      recordOrder[r] = r;
      for (int f = 1; f <= static_cast<int>(row.size()); ++f) {
        std::string fault;
        if (!CellFromCsv(row[f - 1], options_.cp437, recordData[r][f], &notes_.fixes, fault))
          return Fail(r + 1, f, fault);
      }
    }
    return true;
  }

  // Each formula field of each record, in rising field order, as darv
  // calculates a record being entered; a plain cell of a field counted by
  // value (not a Time field) that is not a number is kept and counted, as
  // darv shows it as it is and its reports skip it.
  void Recalculate() {
    for (int r = 1; r <= recordCount; ++r) {
      for (int f = 1; f <= fieldCount; ++f) {
        std::string& cell = recordData[r][f];
        if (IsCalculatedField(f)) {
          std::string value = EvaluateFormula(r, f);
          if (value != cell) {
            ++notes_.recalculated[f];
            cell = std::move(value);
          }
        } else if (IsCountedByValue(FieldKind(recordData[0][f])) && ParseNumber(cell) == kNoNumber) {
          // Counted, not refused: darv shows such a cell as it is and its reports skip it.
          ++notes_.notNumbers[f];
        }
      }
    }
  }

  // The counts of what was fixed, kept and recalculated.
  void TellNotes() const {
    if (notes_.fixes.quotes > 0)
      Note(Counted(notes_.fixes.quotes, "double quote") + " inside cells made apostrophes");
    if (notes_.fixes.lineEnds > 0)
      Note(Counted(notes_.fixes.lineEnds, "line end") + " inside cells made blanks");
    for (int f = 1; f <= fieldCount; ++f) {
      std::string field = "field " + std::to_string(f) + " (" + recordData[0][f] + "): ";
      if (notes_.notNumbers[f] > 0)
        Note(field + Counted(notes_.notNumbers[f], "cell") + " not a number, kept as written");
      if (notes_.recalculated[f] > 0)
        Note(field + Counted(notes_.recalculated[f], "cell") + " recalculated by its formula");
    }
  }

 private:
  bool Fail(int row, int column, const std::string& text) const {
    Refuse(messages_, file_, row, column, text);
    return false;
  }
  void Note(const std::string& text) const { messages_ << "darvcsv: " << file_ << ": " << text << '\n'; }

  std::string file_;
  const CsvOptions& options_;
  std::ostream& messages_;
  ImportNotes notes_;
};

}  // namespace

int ImportCsv(const std::string& inName, const std::string& databaseName, const CsvOptions& options,
              std::ostream& messages) {
  QuietFileErrors quiet;
  std::string target = DatabaseFileName(databaseName);
  if (!options.force && !FindFileName(target).empty())
    return Refuse(messages, target, "exists; --force replaces it");
  std::string shown = ShownName(inName, true);
  std::string bytes, error;
  if (!ReadInput(IsStandardStream(inName) ? "-" : inName, kLargestCsvFile, bytes, error))
    return Refuse(messages, shown, error);
  std::string_view text = bytes;
  if (!options.cp437 && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (text.empty()) return Refuse(messages, shown, 1, 1, "the file is empty: row 1 must name the fields");

  CsvRows csv;
  CsvUnterminated unterminated = ReadCsv(text, csv);
  const auto& rows = csv.rows;
  ResetDatabaseState();
  ResetFormulaTable();
  Import import(shown, options, messages);
  // The rows before a quoted cell that never closes are checked first: what
  // stands earlier in the file is told first.
  if (!rows.empty() && (!import.ReadFields(rows[0]) || !import.ReadRecords(rows))) return 1;
  if (unterminated.row != 0)
    return Refuse(messages, shown, unterminated.row, unterminated.column, "a quoted cell is never closed");
  import.Recalculate();

  // Without --force the name is claimed without replacing anything: a file
  // made under it (in any case) while the CSV was read stays as it is.
  std::string file = DatabaseFileText(nullptr);
  errno = 0;
  bool written = options.force ? WriteWholeFile(target, file) != 0
                               : !WriteWholeFileUnderFreeName({target}, file, "").empty();
  if (!written && !options.force && !FindFileName(target).empty())
    return Refuse(messages, target, "was made by another program while the CSV was read; it is not replaced");
  if (!written) return RefuseWrite(messages, target);
  import.TellNotes();
  messages << "darvcsv: " << target << ": " << Counted(recordCount, "record") << " of "
           << Counted(fieldCount, "field") << " written\n";
  return 0;
}
