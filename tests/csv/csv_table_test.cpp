// The RFC 4180 reader and writer of darvcsv, on bytes.
#include "csv/csv_table.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The rows read, as strings.
Rows Read(std::string_view text, CsvUnterminated& stop) {
  CsvRows csv;
  stop = ReadCsv(text, csv);
  Rows rows;
  for (const auto& row : csv.rows) rows.emplace_back(row.begin(), row.end());
  return rows;
}

TEST(ReadCsv, TakesTheFormsOfRfc4180AndTheLineEndsOfOtherWriters) {
  struct Case {
    const char* text;
    Rows rows;
  } cases[] = {
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},                    // LF, no line end at the end
      {"a\rb\r", {{"a"}, {"b"}}},                                // CR alone
      {"\"a,b\",c\r\n", {{"a,b", "c"}}},                         // a comma in quotes
      {"\"say \"\"hi\"\"\"\r\n", {{"say \"hi\""}}},              // doubled quotes
      {"\"two\r\nlines\",x\n", {{"two\r\nlines", "x"}}},         // a line end in quotes stays
      {",,\r\n", {{"", "", ""}}},                                // empty cells
      {"\r\n\r\n", {{""}, {""}}},                                // empty lines: one empty cell each
      {"\"\"\r\n", {{""}}},
      {"a\"b,c\r\n", {{"a\"b", "c"}}},                          // a quote inside a plain cell
      {"\"ab\"cd,e\r\n", {{"abcd", "e"}}},                       // text behind the closing quote
      {"\"a\"\"\"b,\"\"\"\"\r\n", {{"a\"b", "\""}}},                // text behind a doubled quote
      {" a , b \r\n", {{" a ", " b "}}},                         // blanks belong to the cell
      {"a,\r\n", {{"a", ""}}},
      {"x", {{"x"}}},
  };
  for (const auto& c : cases) {
    CsvUnterminated stop;
    EXPECT_EQ(Read(c.text, stop), c.rows) << c.text;
    EXPECT_EQ(stop.row, 0) << c.text;
  }
}

TEST(ReadCsv, StopsAtAQuotedCellThatNeverClosesAndKeepsTheRowsBefore) {
  struct Case {
    const char* text;
    int row, column;
    size_t rowsKept;
  } cases[] = {
      {"\"open", 1, 1, 0},
      {"a,b\r\nc,\"open\r\nmore,rows\r\n", 2, 2, 1},
      {"a\r\n\"x\"\"", 2, 1, 1},  // a doubled quote at the end does not close it
  };
  for (const auto& c : cases) {
    CsvUnterminated stop;
    EXPECT_EQ(Read(c.text, stop).size(), c.rowsKept) << c.text;
    EXPECT_EQ(stop.row, c.row) << c.text;
    EXPECT_EQ(stop.column, c.column) << c.text;
  }
}

TEST(AppendCsvRow, QuotesOnlyWhatMustBeQuotedAndReadsBackTheSame) {
  struct Case {
    std::vector<std::string_view> cells;
    const char* text;
  } cases[] = {
      {{"a", "b c"}, "a,b c\r\n"},
      {{"Smith, John", "3"}, "\"Smith, John\",3\r\n"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
      {{"two\nlines", "cr\r"}, "\"two\nlines\",\"cr\r\"\r\n"},
      {{""}, "\"\"\r\n"},  // one empty cell is no empty line
      {{"", ""}, ",\r\n"},
      {{" lead", "trail "}, " lead,trail \r\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendCsvRow(c.cells, out);
    EXPECT_EQ(out, c.text);
    CsvUnterminated stop;
    Rows rows = Read(out, stop);
    ASSERT_EQ(rows.size(), 1u) << c.text;
    EXPECT_EQ(rows[0], std::vector<std::string>(c.cells.begin(), c.cells.end())) << c.text;
  }
}

}  // namespace
