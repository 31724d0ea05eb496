#include "csv/csv_table.h"

#include <array>
#include <cstdint>

namespace {

// The bytes that put a cell in quotes.
constexpr auto kQuotedByByte = [] {
  std::array<bool, 256> quoted{};
  quoted[','] = quoted['"'] = quoted['\r'] = quoted['\n'] = true;
  return quoted;
}();

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Past the line end at pos: CR LF, LF or CR.
size_t SkipLineEnd(std::string_view text, size_t pos) {
  if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') return pos + 2;
  return pos + 1;
}

// The end of the plain text at pos: the comma or line end at which it stops.
size_t PlainEnd(std::string_view text, size_t pos) {
  while (pos < text.size() && text[pos] != ',' && !IsLineEnd(text[pos])) ++pos;
  return pos;
}

// A quoted cell, pos just behind its opening quote, and any text behind its
// closing quote: the position where the cell ends, or npos when it never
// closes. The cell is a part of the text unless a doubled quote or text behind
// the closing quote makes it a string of its own.
size_t TakeQuoted(std::string_view text, size_t pos, std::string_view& cell, std::deque<std::string>& unquoted) {
  size_t quote = text.find('"', pos);
  if (quote == std::string_view::npos) return quote;
  bool doubled = quote + 1 < text.size() && text[quote + 1] == '"';
  if (!doubled && PlainEnd(text, quote + 1) == quote + 1) {
    cell = text.substr(pos, quote - pos);
    return quote + 1;
  }
  std::string& own = unquoted.emplace_back();
  for (;;) {
    own.append(text.substr(pos, quote - pos));
    if (quote + 1 < text.size() && text[quote + 1] == '"') {
      own += '"';
      pos = quote + 2;
      quote = text.find('"', pos);
      if (quote == std::string_view::npos) return quote;
    } else {
      size_t end = PlainEnd(text, quote + 1);
      own.append(text.substr(quote + 1, end - quote - 1));
      cell = own;
      return end;
    }
  }
}

}  // namespace

CsvUnterminated ReadCsv(std::string_view text, CsvRows& csv) {
  csv.rows.clear();
  csv.unquoted.clear();
  size_t pos = 0;
  size_t width = 1;  // cells of the row before: most rows are as wide
  while (pos < text.size()) {
    std::vector<std::string_view>& row = csv.rows.emplace_back();
    row.reserve(width);
    for (;;) {
      std::string_view& cell = row.emplace_back();
      if (pos < text.size() && text[pos] == '"') {
        pos = TakeQuoted(text, pos + 1, cell, csv.unquoted);
        if (pos == std::string_view::npos) {
          CsvUnterminated stop{static_cast<int>(csv.rows.size()), static_cast<int>(row.size())};
          csv.rows.pop_back();
          return stop;
        }
      } else {
        size_t end = PlainEnd(text, pos);
        cell = text.substr(pos, end - pos);
        pos = end;
      }
      if (pos < text.size() && text[pos] == ',') {
        ++pos;
        continue;
      }
      if (pos < text.size()) pos = SkipLineEnd(text, pos);
      break;
    }
    width = row.size();
  }
  return {};
}

void AppendCsvCell(std::string_view cell, std::string& out) {
  size_t plain = 0;
  while (plain < cell.size() && !kQuotedByByte[static_cast<uint8_t>(cell[plain])]) ++plain;
  if (plain == cell.size()) {
    out.append(cell);
    return;
  }
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCsvRow(const std::vector<std::string_view>& cells, std::string& out) {
  if (cells.size() == 1 && cells[0].empty()) {
    out += "\"\"";
  } else {
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) out += ',';
      AppendCsvCell(cells[i], out);
    }
  }
  out += "\r\n";
}
