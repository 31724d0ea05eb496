// darvcsv: a database file out to CSV and back. Every refusal names the file
// (and for a CSV file the row and the column) on the message stream and
// leaves nothing written; the exit status is 0, 1 when refused, 2 for a
// command line it does not take.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct CsvOptions {
  bool cp437 = false;  // the cells' bytes as they are, no UTF-8
  bool force = false;  // import may replace an existing database file
};

// The database file a name gives: as it stands when it ends in .DAR (in any
// case), else the name in capitals with ".DAR", as darv forms it.
std::string DatabaseFileName(const std::string& name);

// NAME.DAR as CSV: row 1 the field lines, then one row per record, to the
// named file or the standard output.
int ExportCsv(const std::string& databaseName, const std::string& outName, const CsvOptions& options,
              std::ostream& messages);
// CSV (a file or the standard input) as NAME.DAR, through the safe write.
int ImportCsv(const std::string& inName, const std::string& databaseName, const CsvOptions& options,
              std::ostream& messages);

// The whole command line (without the program's name).
int RunDarvcsv(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& messages);
