// CSV text as RFC 4180 has it: cells separated by commas, rows ended by CR LF
// (LF or CR alone are read too), a cell with a comma, a double quote or a line
// end in double quotes with its quotes doubled. Bytes only: the code page is
// the caller's business.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The rows of a CSV text, each a list of cells as their bytes: the quotes of a
// quoted cell taken off, its doubled quotes single, its line ends kept. A cell
// points into the text it was read from (which must stay while the rows are
// used), or into `unquoted` when its doubled quotes had to be made single.
struct CsvRows {
  std::vector<std::vector<std::string_view>> rows;
  std::deque<std::string> unquoted;
};

// Where reading stopped on a quoted cell that never closes (row and column
// count from 1), or row 0 when the whole text was read.
struct CsvUnterminated {
  int row = 0;
  int column = 0;
};

// Reads the text into rows. A text that ends right behind a line end has no
// further row; an empty line is a row of one empty cell. A quote inside an
// unquoted cell, and text behind a closing quote, are taken as they stand.
// An unterminated quoted cell stops the reading: the rows before it are kept.
CsvUnterminated ReadCsv(std::string_view text, CsvRows& rows);

// Appends one cell, quoted when it must be.
void AppendCsvCell(std::string_view cell, std::string& out);
// Appends a row: its cells separated by commas and CR LF. A row of one empty
// cell is written "" so that it is not an empty line, which some readers skip.
void AppendCsvRow(const std::vector<std::string_view>& cells, std::string& out);
