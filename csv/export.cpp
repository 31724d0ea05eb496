// darvcsv export: the database file read as darv reads it, written as CSV.
#include <cerrno>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "core/database_text.h"
#include "csv/cell_text.h"
#include "csv/csv_files.h"
#include "csv/csv_table.h"
#include "csv/darvcsv.h"

namespace {

// The CSV text of the image: the field lines, then the records in file order.
// False, with the place and the message, for a cell that has no UTF-8 form.
bool CsvText(const DatabaseImage& image, bool asCp437, std::string& csv, std::string& where,
             std::string& fault) {
  std::vector<std::string> scratch(image.fields);
  std::vector<std::string_view> cells(image.fields);
  auto appendRow = [&](int record, auto cellText) {
    for (int f = 1; f <= image.fields; ++f) {
      std::optional<std::string_view> text = CellInCsv(cellText(f), asCp437, scratch[f - 1], fault);
      if (!text) {
        where = record == 0 ? "field line " + std::to_string(f)
                            : "record " + std::to_string(record) + ", field " + std::to_string(f);
        return false;
      }
      cells[f - 1] = *text;
    }
    AppendCsvRow(cells, csv);
    return true;
  };
  csv.reserve(image.cells.size() * 12 + 64 * image.fields);
  // Kept whole while the row is written: a plain cell's text is the cell itself.
  std::vector<std::string> lines;
  for (int f = 1; f <= image.fields; ++f) lines.push_back(FieldLine(image.names[f], image.formulas[f]));
  if (!appendRow(0, [&](int f) -> const std::string& { return lines[f - 1]; })) return false;
  for (int r = 0; r < image.records; ++r) {
    const ImageCell* row = image.cells.data() + static_cast<size_t>(r) * image.fields;
    if (!appendRow(r + 1, [&](int f) -> const std::string& { return row[f - 1].text; })) return false;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  FileIdentity first = IdentityOfFile(a), second = IdentityOfFile(b);
  return first.exists && second.exists && first.device == second.device && first.inode == second.inode;
}

}  // namespace

int ExportCsv(const std::string& databaseName, const std::string& outName, const CsvOptions& options,
              std::ostream& messages) {
  QuietFileErrors quiet;
  std::string name = DatabaseFileName(databaseName);
  std::string found = FindFileName(name);
  if (found.empty()) return Refuse(messages, name, "not found");
  DatabaseImage image;
  std::string error;
  if (!ReadDatabaseImage(found, kMaxRecords, image, error, nullptr, 1))
    return Refuse(messages, found, error.empty() ? "cannot be read" : error);
  if (image.fields == 0) return Refuse(messages, found, "has no fields, so no CSV row can show it");

  std::string csv, where;
  if (!CsvText(image, options.cp437, csv, where, error)) return Refuse(messages, found + ", " + where, error);
  if (IsStandardStream(outName)) {
    if (!WriteStandardOutput(csv, error)) return Refuse(messages, ShownName(outName, false), error);
    return 0;
  }
  if (SameFile(outName, found))
    return Refuse(messages, outName, "is the database file itself; it is not replaced");
  errno = 0;
  if (WriteWholeFile(outName, csv) == 0) return RefuseWrite(messages, outName);
  return 0;
}
